import QtQuick
import QtQuick.Controls

// An object of the station: taken from the object tree's selection while
// the selection button is on; shown by its display name. Of the editors of
// one pane only one takes the selection: turning its button on turns the
// others' off, so that one click in the tree never fills two of them.
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    property string value: row.value !== undefined ? String(row.value) : "0"
    // The pane that holds the editors; its "picking" names the one editor
    // whose button is on.
    property var pane: null
    readonly property bool valid: /^\d+$/.test(value)
    readonly property bool picking: pick.checked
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
            // The style draws no checked state; a button that is on shows it.
            background: Rectangle {
                color: pick.checked ? ui.accentColor : (pick.pressed ? "#6F6F6F" : "#535353")
                border.width: 1
                border.color: pick.checked ? Qt.lighter(ui.accentColor, 1.3) : "#747474"
                radius: 4
            }
            onToggled: {
                if (editor.pane && editor.pane.picking !== undefined) {
                    if (checked)
                        editor.pane.picking = editor
                    else if (editor.pane.picking === editor)
                        editor.pane.picking = null
                }
            }
        }
    }
    Connections {
        target: editor.pane
        ignoreUnknownSignals: true
        function onPickingChanged() {
            if (editor.pane.picking !== editor)
                pick.checked = false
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
