import QtQuick
import QtQuick.Controls

// An object of the station: taken from the object tree's selection while
// the selection button is on; shown by its display name.
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    property string value: row.value !== undefined ? String(row.value) : "0"
    readonly property bool valid: /^\d+$/.test(value)
    implicitWidth: 220
    implicitHeight: ui.paneSingleLineControlHeight
    Row {
        spacing: 4
        Label {
            width: editor.width - pick.width - 4
            height: editor.height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: editSmartComponentModel.getObjectPropertyDisplayName(Number(editor.value))
        }
        Button {
            id: pick
            objectName: "selectObjectButton"
            checkable: true
            width: 70
            height: editor.height
            text: qsTr("Select")
        }
    }
    Connections {
        target: typeof treeSelectionModel !== "undefined" ? treeSelectionModel : null
        enabled: pick.checked
        ignoreUnknownSignals: true
        function onSelectionChanged() {
            const id = editSmartComponentModel.selectObject(editor.componentId, editor.row.id)
            if (id >= 0)
                editor.value = String(id)
        }
    }
}
