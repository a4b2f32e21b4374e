import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "instructionMenuMulti"
    enabled: helpers.simulationFinished
    Action {
        text: qsTranslate("TaskDataMenus", "Translate Targets")
        enabled: treeSelectionModel.hasOnlyRobtargets()
        onTriggered: helpers.openPane("qrc:/home/TranslateObjectsPane.qml", [])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Convert to Move Circular")
        enabled: !helpers.paneOpen && stationDataModel.haveSameParent()
                 && stationDataModel.canSelectedConvertToMoveC()
        onTriggered: helpers.invoke("convertSelectedToMoveC")
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Edit Instruction")
        enabled: stationDataModel.areMoveInstructions() && stationDataModel.belongToSameTask()
        onTriggered: helpers.openPane("qrc:/taskdata/EditInstructionPane.qml", [])
    }
    DeleteMenuItem { objectType: row.model.type }
}
