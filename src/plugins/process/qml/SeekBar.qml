import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0
// The time line of this folder, not the controls' progress bar.
import "." as Seek

// The path editor's seek bar: the time line and the playback buttons.
Rectangle {
    id: bar
    objectName: "seekBar"
    height: 32
    color: ui.panelColor
    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    readonly property var seek: editor ? editor.seekBarModel : null
    readonly property bool paused: editor !== null && editor.status === PathEditorModel.Paused
    readonly property bool backOk: paused && seek !== null && !seek.atBeginning
    readonly property bool forwardOk: editor !== null && editor.planned && paused && seek !== null && !seek.atEnd

    onVisibleChanged: {
        if (typeof signalBroker !== "undefined")
            signalBroker.seekBarVisibleChanged(visible ? 32 : 0)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 6
        spacing: 2

        Seek.ProgressBar {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Repeater {
            model: [
                { name: "jumpToStartButton", tip: qsTr("Jump Simulation to Start"), icon: "jump_to_start", call: "jumpToPathBeginning", kind: "back" },
                { name: "playBackwardToButton", tip: qsTr("Play Simulation Backward to Instruction Start"), icon: "play_backward_to", call: "playBackwardToTarget", kind: "back" },
                { name: "stepBackwardButton", tip: qsTr("Step Simulation Backward"), icon: "step_backward", call: "stepBackward", kind: "back" },
                { name: "playBackwardButton", tip: qsTr("Play Simulation Backward"), icon: "play_backward", call: "playBackward", kind: "back" },
                { name: "pauseButton", tip: qsTr("Pause Simulation"), icon: "editor_pause", call: "pause", kind: "pause" },
                { name: "playForwardButton", tip: qsTr("Play Simulation Forward"), icon: "play_forward", call: "playForward", kind: "forward" },
                { name: "stepForwardButton", tip: qsTr("Step Simulation Forward"), icon: "step_forward", call: "stepForward", kind: "forward" },
                { name: "playForwardToButton", tip: qsTr("Play Simulation Forward to Instruction Start"), icon: "play_forward_to", call: "playForwardToTarget", kind: "forward" },
                { name: "jumpToEndButton", tip: qsTr("Jump Simulation to End"), icon: "jump_to_end", call: "jumpToPathEnd", kind: "forward" }
            ]
            IconButton {
                required property var modelData
                objectName: modelData.name
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/" + modelData.icon + ".svg"
                tips: modelData.tip
                enabled: modelData.kind === "back" ? bar.backOk
                       : modelData.kind === "forward" ? bar.forwardOk
                       : bar.editor !== null && bar.editor.inMotion
                onClicked: bar.editor[modelData.call]()
            }
        }
    }
}
