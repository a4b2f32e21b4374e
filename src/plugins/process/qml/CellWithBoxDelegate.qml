import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// An argument cell of the path table: its text and, unless read-only, a
// drop-down list of the values to choose from.
Item {
    id: root
    objectName: "pathTableCell"
    property var cell: null
    property var listModel: null
    property string textRole: "display"
    property string valueRole: "id"
    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    readonly property var table: editor ? editor.tableModel : null
    readonly property bool readOnly: cell === null || cell.readonly === true
    readonly property string text: cell && cell.display !== undefined && cell.display !== null ? String(cell.display) : ""
    enabled: editor === null || !editor.inMotion

    // Re-reads the cell's text from the model.
    function refresh() {
        if (root.cell && root.table)
            root.table.dataChanged(root.cell.modelIndex, root.cell.modelIndex, [0])
    }

    Rectangle { anchors.fill: parent; color: root.readOnly ? "#5A5A5A" : ui.panelColor }
    Text {
        objectName: "cellText"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 12
        elide: Text.ElideRight
        visible: box.item === null
        text: root.text
        textFormat: Text.PlainText
        color: ui.contentTextColor
        font.pixelSize: 14
        font.weight: Font.Medium
    }
    Rectangle { width: parent.width; height: 1; color: ui.separatorLineColor }
    Rectangle { width: 1; height: parent.height; color: ui.separatorLineColor }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width; height: 1
        visible: root.cell !== null && root.cell.lastRow
        color: ui.separatorLineColor
    }
    Rectangle {
        anchors.right: parent.right
        width: 1; height: parent.height
        visible: root.cell !== null && root.cell.lastColumn
        color: ui.separatorLineColor
    }
    Rectangle {
        anchors.fill: parent
        color: "#D56C0E"
        opacity: 0.25
        visible: root.cell !== null && root.cell.selected
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: function(mouse) {
            if (!root.table)
                return
            root.table.select(root.cell.modelIndex, (mouse.modifiers & Qt.ControlModifier) ? ItemSelectionModel.Select
                                                                                           : ItemSelectionModel.ClearAndSelect)
            if (!root.readOnly && root.listModel !== null)
                box.active = true
        }
    }
    Loader {
        id: box
        anchors.fill: parent
        active: false
        sourceComponent: ComboBox {
            objectName: "cellListBox"
            model: root.listModel
            textRole: root.textRole
            valueRole: root.valueRole
            Component.onCompleted: {
                currentIndex = indexOfValue(root.cell.value)
                popup.open()
            }
            onActivated: function(index) {
                root.table.setCellListIndex(root.cell.modelIndex, valueAt(index))
            }
            popup.onClosed: Qt.callLater(function() { box.active = false })
        }
    }
}
