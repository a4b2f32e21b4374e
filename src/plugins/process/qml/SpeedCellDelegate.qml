import QtQuick
import vantrel

// The speed cell: the speed data of the table's task.
CellWithBoxDelegate {
    id: speedCell
    objectName: "speedCell"
    listModel: SpeeddataModel {
        taskId: table ? table.getTaskId() : 0
    }
    Connections {
        target: typeof signalBroker !== "undefined" ? signalBroker : null
        function onUpdateSpeedData(id, taskId) { if (speedCell.cell && id === speedCell.cell.value) speedCell.refresh() }
        function onItemRenamed(id) { if (speedCell.cell && id === speedCell.cell.value) speedCell.refresh() }
    }
}
