import QtQuick
import QtQuick.Controls
import vantrel

// Loaded inside the core plug-in's main window: a tree row with its context
// menu, a tool-bar menu, a tool-bar popup and a veil over the pane, opened
// as a user opens them.
Rectangle {
    id: probe
    objectName: "popupProbe"
    width: 300
    height: 400
    color: ui.paneBgColor

    property alias menu: menu
    property alias subMenu: subMenu
    property alias toolBarMenu: toolBarMenu
    property alias toolBarPopup: toolBarPopup
    property alias veil: veil

    Rectangle {
        id: row
        x: 10
        y: 10
        width: 200
        height: 26
        color: "#3A3F47"
        NormalText { x: 8; anchors.verticalCenter: parent.verticalCenter; text: "tool0" }
    }

    TMenu {
        id: menu
        property var clicked: null
        delegate: TRichMenuItem { imageSource: "qrc:/images/tooldata.svg" }
        TRichMenuItem { text: "Copy"; imageSource: "qrc:/images/tool.svg" }
        TMenu {
            id: subMenu
            title: "Align"
            Action { text: "Along X" }
        }
    }

    Rectangle {
        id: toolButton
        x: 250
        y: 200
        width: 36
        height: 36
        color: "#383838"

        ToolBarMenu {
            id: toolBarMenu
            x: toolButton.width - width
            y: toolButton.height
            ToolBarMenuItem { text: "Tool Data"; detail: "Define a tool"; imageSource: "qrc:/images/tooldata.svg" }
            ToolBarMenuItem { text: "Tool Library"; imageSource: "qrc:/images/tool_library.svg" }
        }

        ToolBarPopup {
            id: toolBarPopup
            x: -width - 4
            y: -height - 4
            width: 150
            height: 60
            NormalText { text: "Snap to grid" }
        }
    }

    // The area a long job veils.
    Rectangle {
        x: 10
        y: 50
        width: 280
        height: 60
        color: "#4A525E"
        NormalText { x: 8; y: 8; text: "Generating the tool path" }
        TranslucentPane { id: veil }
    }

    // Opens the context menu at the row with the row handed in; the X
    // pointer stays put under synthetic events, so the menu is placed under
    // the row. Gives the sub-menu's row.
    function openMenu() {
        menu.show(row, { clicked: row })
        menu.x = 40
        menu.y = row.height
        return menu.itemAt(1)
    }

    function openToolBar() {
        toolBarMenu.open()
        toolBarPopup.open()
        veil.open()
    }
}
