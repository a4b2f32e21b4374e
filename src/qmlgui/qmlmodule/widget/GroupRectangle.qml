import QtQuick
import vantrel

// A framed group of a pane's controls, its title on the frame's top edge.
// The owner sizes it and places the children it declares.
Rectangle {
    id: group

    property string title: ""

    // The pane's background, also behind the title where it cuts the frame.
    color: parent && parent.color !== undefined ? parent.color : "transparent"
    border.width: 1
    border.color: ui.groupRecBorderColor

    Rectangle {
        id: titleRect
        objectName: "titleRect"
        width: titleText.text === "" ? 0 : titleText.contentWidth + 8
        height: titleText.font.pixelSize
        anchors.left: parent.left
        anchors.leftMargin: ui.paneLeftMargin
        anchors.top: parent.top
        // Centred on the frame's top line.
        anchors.topMargin: -(titleText.font.pixelSize / 2)
        color: parent.color

        NormalText {
            id: titleText
            objectName: "titleText"
            anchors.centerIn: parent
            text: group.title
        }
    }
}
