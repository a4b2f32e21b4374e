import QtQuick
import vantrel

// The tool cell: the tool data of the table's task.
CellWithBoxDelegate {
    id: toolCell
    objectName: "toolCell"
    listModel: TooldataListModel {
        taskId: table ? table.getTaskId() : 0
    }
    Connections {
        target: typeof signalBroker !== "undefined" ? signalBroker : null
        function onUpdateToolData(id) { if (toolCell.cell && id === toolCell.cell.value) toolCell.refresh() }
        function onItemRenamed(id) { if (toolCell.cell && id === toolCell.cell.value) toolCell.refresh() }
    }
}
