import QtQuick
import QtQuick.Controls

// A bare popup for tool-bar drop-downs: its user gives content, size and
// place. Escape or a press outside closes it, and so does an action pane
// coming forward.
Popup {
    id: toolbarPopup

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Connections {
        target: signalBridge
        function onActionDialogIsActive() { toolbarPopup.close() }
    }
}
