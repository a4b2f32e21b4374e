import QtQuick

// The "Path Editor" panel. Its table of the chosen operations' instructions,
// the seek bar and the playback controls fill it as they arrive.
Rectangle {
    id: pane
    objectName: "pathEditorPane"
    color: ui.panelColor

    Text {
        objectName: "pathEditorEmpty"
        anchors.centerIn: parent
        text: qsTr("Choose operations in the TaskData tree to list their instructions here.")
        textFormat: Text.PlainText
        color: ui.textColor
        opacity: 0.6
        font.pixelSize: ui.smallFontSize
    }
}
