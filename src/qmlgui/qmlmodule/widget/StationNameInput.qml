import QtQuick
import QtQuick.Controls

// A one-line name field with a round clear button at its right end, shown
// while there is text. No room is kept for the button: long text runs
// under it.
TextField {
    id: nameInput

    clip: true
    selectByMouse: true
    color: enabled ? ui.contentTextColor : ui.disabledTextColor
    selectionColor: ui.inputSelectionColor
    selectedTextColor: ui.selectedTextColor
    placeholderTextColor: ui.placeholderTextColor

    background: Rectangle {
        color: ui.paneControlColor
        border.color: ui.borderColor
        border.width: 1
    }

    Button {
        id: clearButton
        objectName: "clearButton"
        width: 18
        height: 18
        padding: 3
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: nameInput.text !== ""
        focusPolicy: Qt.NoFocus
        onClicked: nameInput.clear()

        background: Rectangle {
            color: "transparent"
        }

        contentItem: Image {
            source: "qrc:/images/clear_input.svg"
            sourceSize.width: 12
            sourceSize.height: 12
            fillMode: Image.PreserveAspectFit
        }
    }
}
