import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// Go to a line of the current program file (Ctrl+L).
Rectangle {
    id: pane
    objectName: "gotoLinePane"
    property var editor: null
    property int lineCount: 1

    visible: false
    implicitHeight: row.implicitHeight + 12
    implicitWidth: row.implicitWidth + 12
    color: "#333333"
    border.color: "#4A4A4A"

    function open(count) {
        lineCount = Math.max(1, count)
        visible = true
        lineField.text = editor ? String(editor.cursorPos.x) : ""
        lineField.forceActiveFocus()
        lineField.selectAll()
    }
    function close() {
        visible = false
        if (editor)
            editor.forceActiveFocus()
    }
    function go() {
        const line = parseInt(lineField.text)
        if (!editor || isNaN(line) || line < 1 || line > lineCount)
            return
        editor.gotoLine(line)
        close()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 6
        spacing: 6
        Text {
            text: qsTr("Line (1 - %1):").arg(pane.lineCount)
            color: ui.textColor
        }
        TextField {
            id: lineField
            objectName: "gotoLineField"
            Layout.preferredWidth: 80
            selectByMouse: true
            validator: IntValidator { bottom: 1; top: pane.lineCount }
            Keys.onReturnPressed: pane.go()
            Keys.onEnterPressed: pane.go()
            Keys.onEscapePressed: pane.close()
        }
        PushButton {
            objectName: "gotoLineButton"
            text: qsTr("Go")
            implicitWidth: 50
            enabled: lineField.acceptableInput
            ToolTip.visible: hovered && !enabled
            ToolTip.text: qsTr("Enter a line from 1 to %1").arg(pane.lineCount)
            onClicked: pane.go()
        }
        PushButton {
            objectName: "gotoLineCloseButton"
            text: qsTr("Close")
            implicitWidth: 60
            onClicked: pane.close()
        }
    }
}
