import QtQuick
import QtQuick.Controls

// A borderless icon button, brown while checked or hovered, with its icon
// at the theme's geometry-icon size.
Button {
    id: geometryButton

    property string source: ""
    property string bgcolor: ui.titlePageColor
    property string hovercolor: "#835C3B"
    property string checkedcolor: "#835C3B"
    property string tips: ""

    hoverEnabled: true

    background: Rectangle {
        id: face
        anchors.fill: parent
        color: geometryButton.checked ? geometryButton.checkedcolor
                                      : geometryButton.hovered ? geometryButton.hovercolor : geometryButton.bgcolor
        border.width: 0

        Image {
            id: picture
            objectName: "picture"
            anchors.centerIn: parent
            width: ui.geometryButtonWidth
            height: ui.geometryButtonWidth
            source: geometryButton.source
            sourceSize.width: picture.width | 0
            sourceSize.height: picture.height | 0
        }

        ToolTip {
            objectName: "tip"
            x: 0
            y: geometryButton.height + 2
            visible: geometryButton.hovered && geometryButton.tips !== ""
            text: geometryButton.tips
        }
    }
}
