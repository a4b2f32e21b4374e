import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.controller

// The debugger's commands over the task of the current program file.
Rectangle {
    id: bar
    objectName: "debugView"
    // The current editor: its task is debugged, its cursor is run to.
    property var editor: null

    readonly property var model: typeof controllerModel !== "undefined" ? controllerModel : null
    readonly property int status: model ? model.debugStatus : 0
    readonly property bool halted: status === ControllerModel.BreakHit || status === ControllerModel.Paused
    readonly property bool stopped: status === ControllerModel.Stopped
    // A run that ended in an error is over as one that finished: its
    // program is the one most worth debugging.
    readonly property bool simulationIdle: typeof simulationControlModel === "undefined"
                                           || simulationControlModel.finished
                                           || simulationControlModel.motionStatus === SimulationControlModel.Error
    readonly property bool canStart: !!editor && editor.taskId > 0 && !!model && model.controllerCount > 0
                                     && model.allTasksCompiled
                                     && ((stopped && simulationIdle) || halted)
    readonly property string whyNotStart: !editor || editor.taskId === 0 ? qsTr("Open a program file of a robot task first")
                                          : (model && !model.allTasksCompiled) ? qsTr("The tasks do not compile: correct the marked errors")
                                          : !simulationIdle ? qsTr("Stop the simulation first")
                                          : qsTr("The task is running")

    implicitHeight: 34
    color: ui.paneBgColor

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        spacing: 6

        component DebugButton: PushButton {
            property string why: qsTr("Only while the task is halted")
            implicitWidth: Math.max(70, contentItem.implicitWidth + 16)
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: enabled ? text : why
        }

        DebugButton {
            objectName: "debugStartButton"
            text: bar.halted ? qsTr("Continue Debugging") : qsTr("Start Debugging")
            enabled: bar.canStart
            why: bar.whyNotStart
            onClicked: bar.model.debugRun()
        }
        DebugButton {
            objectName: "debugStopButton"
            text: qsTr("Stop Debugging")
            enabled: !bar.stopped
            why: qsTr("Nothing is being debugged")
            onClicked: bar.model.debugStop()
        }
        DebugButton {
            objectName: "debugStepOverButton"
            text: qsTr("Step Over")
            enabled: bar.halted
            onClicked: bar.model.debugStepOver()
        }
        DebugButton {
            objectName: "debugStepInButton"
            text: qsTr("Step In")
            enabled: bar.halted
            onClicked: bar.model.debugStepIn()
        }
        DebugButton {
            objectName: "debugStepOutButton"
            text: qsTr("Step Out")
            enabled: bar.halted
            onClicked: bar.model.debugStepOut()
        }
        DebugButton {
            objectName: "debugRunToCursorButton"
            text: qsTr("Run to Cursor")
            enabled: bar.canStart
            why: bar.whyNotStart
            onClicked: bar.model.debugRunToCursor(bar.editor.path, bar.editor.cursorPos.x)
        }
        Text {
            objectName: "debugStatusText"
            Layout.fillWidth: true
            color: ui.textColor
            textFormat: Text.PlainText
            elide: Text.ElideRight
            text: bar.status === ControllerModel.Running ? qsTr("Running")
                  : bar.halted ? qsTr("Halted") : ""
        }
    }
}
