import QtQuick
import QtQuick.Controls

// Why a numeric field shows another value than the one typed, or did not
// take a key: a note just under the field, as wide as the field (wrapped),
// drawn above the pane so no frame clips it, shown while its text is not
// empty. It takes no clicks.
ToolTip {
    id: note
    objectName: "inputNote"
    x: 0
    y: parent ? parent.height + 2 : 0
    width: parent ? Math.max(parent.width, 160) : implicitWidth
    delay: 0
    timeout: -1
    closePolicy: Popup.NoAutoClose
    visible: text !== "" && parent !== null && parent.visible

    // The note lies over what is under the field: presses go through it to
    // that control, as if the note were not there.
    Item { id: noArea }
    Component.onCompleted: if (contentItem && contentItem.parent) contentItem.parent.containmentMask = noArea

    contentItem: Text {
        objectName: "inputNoteText"
        text: note.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ui.contentTextColor
    }
}
