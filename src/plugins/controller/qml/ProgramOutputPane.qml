import QtQuick
import QtQuick.Controls
import vantrel

// What the robot programs print while they run, newest line last; the list
// follows the output unless the user has scrolled back.
Rectangle {
    id: pane
    objectName: "programOutputPane"
    color: ui.panelColor

    Rectangle {
        id: header
        width: parent.width
        height: 34
        color: ui.panelAltColor

        Row {
            x: 10
            height: parent.height
            spacing: 8
            NormalText {
                anchors.verticalCenter: parent.verticalCenter
                text: programOutputModel.lineCount > 0 ? qsTr("%n line(s) of program output", "", programOutputModel.lineCount)
                                                       : qsTr("The output of the robot programs shows here when they run.")
            }
            PushButton {
                objectName: "programOutputClear"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Clear")
                enabled: programOutputModel.lineCount > 0
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: enabled ? qsTr("Clear the program output") : qsTr("There is no output to clear")
                onClicked: programOutputModel.clear()
            }
            NormalText {
                objectName: "programOutputDropped"
                anchors.verticalCenter: parent.verticalCenter
                visible: programOutputModel.outputDropped
                color: ui.warnintBoxColor
                text: qsTr("Earlier output was left out: the program printed faster than this pane can show. The newest is kept.")
            }
        }
    }

    ListView {
        id: lines
        objectName: "programOutputLines"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: programOutputModel
        ScrollBar.vertical: ScrollBar {}
        property bool following: true
        onMovementEnded: following = atYEnd
        // Also when the newest lines replace all that was shown, and the count stays.
        Connections {
            target: programOutputModel
            function onLineCountChanged() { if (lines.following) Qt.callLater(lines.positionViewAtEnd) }
        }
        delegate: Text {
            required property int index
            required property string display
            objectName: "programOutputLine_" + index
            width: lines.width
            leftPadding: 10
            text: display
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: ui.textColor
            font.family: "monospace"
            font.pixelSize: ui.fontSize
        }
    }
}
