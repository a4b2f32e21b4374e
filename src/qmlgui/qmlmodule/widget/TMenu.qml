import QtQuick
import QtQuick.Controls
import "qrc:/Flat/impl" as Style

// The context menu of the trees, lists and tables, and each of its
// sub-menus. The rows it makes for actions and sub-menus are `menuWidth`
// wide. `show` sets properties the menu instance declares (the clicked row,
// a controller id) and opens it at the pointer in one call.
Menu {
    id: tmenu

    property int menuWidth: 250

    // A press or a release outside closes it; Escape does not.
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnReleaseOutside

    delegate: MenuItem {
        width: tmenu.menuWidth
        // An action that is off may say why in a property `offTip` of its own.
        readonly property string offTip: action && action.offTip !== undefined ? action.offTip : ""
        ToolTip.visible: hovered && !enabled && offTip !== ""
        ToolTip.text: offTip
    }

    background: Rectangle {
        id: face
        implicitWidth: tmenu.menuWidth
        implicitHeight: ui.paneSingleLineControlHeight
        color: ui.popupPaneBgColor
        // The shadow is made when the popup first shows: a closed popup
        // costs no effect (and no shader build) at start-up.
        property bool shown: false
        onVisibleChanged: if (visible) shown = true
        Style.LayerEffect {
            target: face
            effect: "qrc:/Flat/effects/PopupShadow.qml"
            when: face.shown || face.visible
        }
    }

    // No menu stays open over an action pane that has just come forward.
    Connections {
        target: signalBridge
        function onActionDialogIsActive() { tmenu.close() }
    }

    // Copies each key of `properties` onto the menu, in the map's order, then
    // opens the menu at the pointer with `item` as its parent. A key naming
    // no property of the menu throws, and the menu stays closed.
    function show(item, properties) {
        if (properties !== undefined && properties !== null) {
            for (const key of Object.keys(properties))
                tmenu[key] = properties[key]
        }
        tmenu.popup(item)
    }
}
