import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    id: instructionMenu
    objectName: "instructionMenu"
    readonly property int itemId: row.model.id
    readonly property int itemType: row.model.type
    readonly property bool isMove: stationDataModel.isMoveInstruction(itemId)
    readonly property bool isAbsJ: itemType === TreeModel.ItemType.MoveAbsJ
    enabled: helpers.simulationFinished
    RowEntry {
        text: qsTranslate("TaskDataMenus", "Jump To Instruction")
        shown: isMove
        onTriggered: helpers.invoke("jumpToInstruction", [itemId, row.model.taskid])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Configurations")
        enabled: isMove && !isAbsJ
        onTriggered: helpers.openPane("qrc:/taskdata/EditConfigurationPane.qml", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Manipulate Target")
        enabled: isMove && !isAbsJ
        onTriggered: helpers.openPane("qrc:/home/ManipulateObjectPane.qml", [stationDataModel.getToTargetId(itemId)])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Teach Instruction")
        onTriggered: helpers.openPane("qrc:/taskdata/TeachInstructionPane.qml", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Edit Instruction")
        onTriggered: {
            if (isMove)
                helpers.openPane("qrc:/taskdata/EditInstructionPane.qml", [itemId, true])
            else
                helpers.openPane("qrc:/taskdata/ActionInstructionPane.qml", [], {"instructionId": itemId})
        }
    }
    RowEntry {
        text: qsTranslate("TaskDataMenus", "Modify JointTarget")
        shown: isAbsJ
        onTriggered: helpers.openPane("qrc:/taskdata/ModifyJointTargetPane.qml", [row.model.taskid, itemId])
    }
    RowEntry {
        text: qsTranslate("TaskDataMenus", "Modify External Axes")
        shown: isMove
        onTriggered: helpers.openPane("qrc:/taskdata/ModifyExtJointPane.qml", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Create Preceding Action")
        onTriggered: helpers.openPane("qrc:/taskdata/ActionInstructionPane.qml", [],
                                      {"referenceId": itemId, "succeeding": false})
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Create Succeeding Action")
        onTriggered: helpers.openPane("qrc:/taskdata/ActionInstructionPane.qml", [],
                                      {"referenceId": itemId, "succeeding": true})
    }
    RowEntry {
        text: qsTranslate("TaskDataMenus", "Focus")
        shown: isMove
        onTriggered: stationDataModel.focusObject(itemId)
    }
    DeleteMenuItem {
        objectId: itemId
        objectType: itemType
    }
}
