import QtQuick
import vantrel

// A pane's sub-heading: the title, then a rule to the right edge.
Rectangle {
    id: tTitle

    property string title: ""

    color: "transparent"
    height: titleText.height

    NormalText {
        id: titleText
        objectName: "titleText"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: tTitle.title
    }

    Rectangle {
        id: titleLine
        objectName: "titleLine"
        height: 1
        anchors.left: titleText.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        color: ui.itemBgColor
    }
}
