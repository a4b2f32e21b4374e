import QtQuick
import QtQuick.Controls

// Holds one control and, while the pointer rests on it and it is disabled,
// tells why in a tool tip.
Item {
    id: holder

    property string reason: ""
    readonly property Item control: children.length > 0 ? children[0] : null

    implicitWidth: control ? control.width : 0
    implicitHeight: control ? control.height : 0
    width: implicitWidth
    height: implicitHeight

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && control !== null && !control.enabled && reason !== ""
    ToolTip.text: reason
    ToolTip.delay: 500
}
