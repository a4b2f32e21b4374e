import QtQuick
import QtQuick.Controls
import "qrc:/Flat/impl" as Style

// The panes' small icon button: a square that lights up with a border on
// hover or while checked, its picture darker while disabled.
Button {
    id: iconButton

    property string source: ""
    property string bgcolor: "#474747"
    property string hovercolor: "#3B3B3B"
    property string bordercolor: ui.borderColor
    property string tips: ""
    property bool borderable: true
    property bool fillParent: false
    property bool stretchable: true
    property int marginValue: 4

    hoverEnabled: enabled
    enabled: true
    implicitWidth: 20
    implicitHeight: 20

    // The tip follows a hover handler of its own, not the button's hover.
    ToolTip.text: tips
    ToolTip.visible: tips !== "" && tipHover.hovered
    ToolTip.delay: 500
    ToolTip.timeout: 1000

    HoverHandler {
        id: tipHover
    }

    background: Rectangle {
        id: face
        anchors.fill: parent
        color: (face.enabled & iconButton.hovered) ? iconButton.hovercolor
                                                   : iconButton.checked ? iconButton.hovercolor : iconButton.bgcolor
        border.width: iconButton.borderable ? 1 : 0
        border.color: (face.enabled & iconButton.borderable & iconButton.hovered) ? iconButton.bordercolor
                      : iconButton.checked ? iconButton.bordercolor : iconButton.bgcolor

        Image {
            id: picture
            objectName: "picture"
            anchors.fill: parent
            anchors.margins: iconButton.fillParent ? 0 : iconButton.marginValue
            source: iconButton.source
            fillMode: iconButton.stretchable ? Image.Stretch : Image.PreserveAspectFit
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
