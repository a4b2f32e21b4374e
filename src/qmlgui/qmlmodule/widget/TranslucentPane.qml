import QtQuick
import QtQuick.Controls

// A dark see-through veil over the whole of its parent item. Only the code
// that opened it closes it; the rest of the window stays usable.
Popup {
    id: pane

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        color: "black"
        opacity: 0.2
    }
}
