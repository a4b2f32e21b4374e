import QtQuick
import vantrel

// The motion type cell: the kinds the instruction can take.
CellWithBoxDelegate {
    objectName: "motionTypeCell"
    textRole: "display"
    valueRole: "type"
    listModel: ModifyMotionTypeModel {
        instructionId: cell ? cell.objectId : 0
    }
}
