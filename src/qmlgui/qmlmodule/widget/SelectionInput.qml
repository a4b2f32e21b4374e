import QtQuick
import QtQuick.Controls

// The one-line toggle through which a pane switches picking on and off for
// one target. It holds no selection: owners follow `checked` and
// `clearBtnClicked`; inputs sharing a `group` are exclusive.
Item {
    id: selectionInput

    property alias text: selectButton.text
    property alias checked: selectButton.checked
    property bool clearBtnVisible: false
    property var group: null
    property var value: undefined

    signal clicked()
    signal clearBtnClicked()

    function getValue() { return value }
    function setValue(v) { value = v }

    implicitHeight: ui.paneSingleLineControlHeight
    height: ui.paneSingleLineControlHeight

    Button {
        id: selectButton
        objectName: "selectButton"

        function getValue() { return selectionInput.getValue() }
        function setValue(v) { selectionInput.setValue(v) }

        anchors.fill: parent
        anchors.rightMargin: selectionInput.clearBtnVisible ? 56 : 0
        checked: false
        ButtonGroup.group: selectionInput.group
        opacity: enabled ? 1 : 0.66

        // Checking a button from code makes it checkable; a checkable button
        // would flip itself on a click besides the flip below.
        onCheckableChanged: if (checkable) checkable = false

        onClicked: {
            checked = !checked
            selectionInput.clicked()
        }

        contentItem: Text {
            text: selectButton.text
            textFormat: Text.PlainText
            color: ui.contentTextColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            color: selectButton.checked ? "#AB6528" : "#727272"
            border.width: 1
            border.color: selectButton.checked ? "#EF7E18" : "#666666"
        }
    }

    Button {
        id: clear
        objectName: "clearButton"
        width: selectionInput.clearBtnVisible ? 50 : 0
        height: selectionInput.height
        anchors.right: parent.right
        visible: selectionInput.clearBtnVisible

        onClicked: selectionInput.clearBtnClicked()

        contentItem: Text {
            text: qsTr("Clear")
            color: ui.contentTextColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            color: "transparent"
            border.width: 1
            border.color: "#6F6F6F"
        }
    }
}
