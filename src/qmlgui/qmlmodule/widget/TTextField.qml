import QtQuick
import QtQuick.Controls

// The panes' plain one-line text field, also used read-only to show a value
// (an anchored object's name, the current instruction). Owners may set its
// text colour.
TextField {
    id: textField

    implicitHeight: ui.paneSingleLineControlHeight
    clip: true
    selectByMouse: true
    color: enabled ? ui.contentTextColor : ui.disabledTextColor
    selectionColor: ui.inputSelectionColor
    selectedTextColor: ui.selectedTextColor
    placeholderTextColor: ui.placeholderTextColor

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: ui.paneSingleLineControlHeight
        // A read-only field sits flush with the pane, an editable one stands out.
        color: textField.readOnly ? ui.paneBgColor : ui.paneControlColor
        border.width: 1
        border.color: ui.borderColor
    }
}
