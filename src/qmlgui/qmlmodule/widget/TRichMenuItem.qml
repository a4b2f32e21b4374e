import QtQuick
import QtQuick.Controls
import vantrel

// A context-menu row with an optional 20-pixel icon before its text and a
// small arrow when it opens a sub-menu. The text starts at the same place
// with or without the icon, so rows of one menu line up.
MenuItem {
    id: menuItem

    property string imageSource: ""

    height: ui.paneSingleLineControlHeight
    // The text begins 10 pixels right of the icon's place and ends at the
    // arrow's, whether or not either shows.
    leftPadding: img.x + img.width + 10
    rightPadding: arrowImage.width + arrowImage.anchors.rightMargin
    topPadding: 0
    bottomPadding: 0

    indicator: Image {
        id: img
        objectName: "richMenuIcon"
        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        source: menuItem.imageSource
        visible: menuItem.imageSource !== ""
    }

    arrow: Image {
        id: arrowImage
        objectName: "richMenuArrow"
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 5
        height: 5
        sourceSize: Qt.size(5, 5)
        source: "qrc:/images/submenu_hovered.svg"
        visible: menuItem.subMenu !== null
    }

    contentItem: NormalText {
        id: contentText
        rightPadding: arrowImage.width
        text: menuItem.text
        opacity: menuItem.enabled ? 1.0 : 0.3
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        color: menuItem.highlighted ? "#6B6B6B" : "transparent"
        opacity: menuItem.enabled ? 1 : 0.3
    }
}
