import QtQuick
import QtQuick.Controls

// A compact tool-bar input: an icon cell, a thin divider and a one-line
// field whose placeholder looks like entered text.
Rectangle {
    id: input

    property alias source: img.source
    property alias defaultText: textField.placeholderText
    property alias text: textField.text

    signal inputEditingFinished()

    width: 150
    height: 36
    color: "#383838"

    Rectangle {
        id: imgRect
        width: 36
        height: 36
        anchors.left: parent.left
        color: input.color

        Image {
            id: img
            objectName: "img"
            anchors.centerIn: parent
            width: ui.toolbarImageSize
            height: ui.toolbarImageSize
            sourceSize.width: width
            sourceSize.height: height
        }
    }

    Rectangle {
        id: line
        width: 1
        height: parent.height
        anchors.left: imgRect.right
        color: "#545454"
    }

    TextField {
        id: textField
        objectName: "textField"
        anchors.left: line.right
        anchors.right: parent.right
        height: parent.height
        selectByMouse: true
        selectionColor: ui.inputSelectionColor
        color: ui.contentTextColor
        placeholderTextColor: ui.contentTextColor
        leftPadding: 8

        background: Rectangle {
            objectName: "textFieldBackground"
            implicitWidth: 150
            implicitHeight: ui.paneSingleLineControlHeight
            color: textField.activeFocus ? "#303030" : "#3B3B3B"
        }

        onEditingFinished: input.inputEditingFinished()
    }
}
