import QtQuick
import QtQuick.Controls
import vantrel
import "qrc:/Flat/impl" as Style

// The drop-down menu of a tool-bar button: 55-pixel rows, growing with its
// entries up to eleven and `maxHeight` high from twelve on, with a thin
// scroll bar when the rows do not fit.
Menu {
    id: toolbarMenu

    property int maxHeight: 720

    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnReleaseOutside
    // Every item counts, hidden ones included.
    height: count < 12 ? count * 55 + 2 : maxHeight

    contentItem: ListView {
        id: list
        objectName: "toolBarMenuList"
        implicitHeight: contentHeight
        model: toolbarMenu.contentModel
        currentIndex: toolbarMenu.currentIndex
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            objectName: "toolBarMenuScrollBar"
            policy: ScrollBar.AsNeeded
            visible: size < 1.0
            contentItem: Rectangle {
                implicitWidth: ui.paneScrollBarWidth
                color: ui.paneScrollBarColor
                opacity: 0.8
                radius: ui.paneScrollBarWidth / 2
            }
        }
    }

    delegate: ToolBarMenuItem {}

    background: Rectangle {
        id: face
        implicitWidth: 330
        implicitHeight: 60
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

    Connections {
        target: signalBridge
        function onActionDialogIsActive() { toolbarMenu.close() }
    }
}
