import QtQuick
import QtQuick.Controls
import "qrc:/Flat/impl" as Style

// A framed icon button that shows its picture at the picture's own size.
Button {
    id: iconButtonEx

    property alias source: picture.source
    property int marginValue: 0
    property bool borderable: true
    property string bgcolor: "#474747"
    property string hovercolor: "#3B3B3B"

    background: Rectangle {
        id: face
        anchors.fill: parent
        color: (face.enabled & iconButtonEx.hovered) ? iconButtonEx.hovercolor
                                                     : iconButtonEx.checked ? iconButtonEx.hovercolor : iconButtonEx.bgcolor
        border.width: iconButtonEx.borderable ? 1 : 0
        border.color: ui.borderColor

        Image {
            id: picture
            objectName: "picture"
            anchors.centerIn: parent
            anchors.margins: iconButtonEx.marginValue
            sourceSize.width: picture.width | 0
            sourceSize.height: picture.height | 0
            Style.LayerEffect {
                target: picture
                effect: Qt.resolvedUrl("effects/Dimmed.qml")
                when: !face.enabled
            }
        }
    }
}
