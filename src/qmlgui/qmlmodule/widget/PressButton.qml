import QtQuick
import QtQuick.Controls
import "qrc:/Flat/impl" as Style

// An icon button on the title colour; only its border answers the hover.
Button {
    id: pressButton

    property string source: ""
    property string bgcolor: ui.titlePageColor
    property string tips: ""

    hoverEnabled: true

    background: Rectangle {
        id: face
        anchors.fill: parent
        color: pressButton.bgcolor
        border.width: 1
        border.color: (face.enabled && pressButton.hovered) ? ui.borderColor : pressButton.bgcolor

        Image {
            id: picture
            objectName: "picture"
            anchors.fill: parent
            anchors.margins: 4
            source: pressButton.source
            sourceSize.width: picture.width | 0
            sourceSize.height: picture.height | 0
            // Darker, nearly grey and a little harder while disabled.
            Style.LayerEffect {
                target: picture
                effect: Qt.resolvedUrl("effects/PressDimmed.qml")
                when: !face.enabled
            }
        }

        ToolTip {
            objectName: "tip"
            x: 0
            y: pressButton.height + 2
            visible: pressButton.hovered && pressButton.tips !== ""
            text: pressButton.tips
        }
    }
}
