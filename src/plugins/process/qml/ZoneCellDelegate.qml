import QtQuick
import vantrel

// The zone cell: the zone data of the table's task.
CellWithBoxDelegate {
    objectName: "zoneCell"
    listModel: ZonedataModel {
        taskId: table ? table.getTaskId() : 0
    }
}
