import QtQuick
import QtQuick.Controls

// A value shown, never edited; an object reference shows the object's path.
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    readonly property string value: row.value !== undefined ? String(row.value) : ""
    readonly property bool valid: true
    implicitWidth: 220
    implicitHeight: ui.paneSingleLineControlHeight
    Label {
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: ui.contentTextColor
        text: editor.row.type === "ObjectId" ? editSmartComponentModel.getObjectPath(Number(editor.value))
                                            : (editor.row.displayValue !== undefined ? editor.row.displayValue : editor.value)
    }
}
