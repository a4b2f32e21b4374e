import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    id: operationMenu
    objectName: "operationMenu"
    readonly property int itemId: row.model.id
    readonly property int itemType: row.model.type
    readonly property bool hasTask: row.model.taskid !== undefined && row.model.taskid !== 0
    readonly property bool hasMove: hasTask && stationDataModel.operationHasMoveInstruction(itemId)
    // A generic operation needs its path too: without one there is nothing to teach into.
    readonly property bool canTeach: hasTask && stationDataModel.hasPath(itemId)
                                     && (itemType === TreeModel.ItemType.GenericOperation
                                         || itemType === TreeModel.ItemType.ProcessSubOperation
                                         || itemType === TreeModel.ItemType.FeatureOperation)
    menuWidth: 280
    enabled: helpers.simulationFinished
    // Feature operations come from the process plug-in, which holds the pane.
    RowEntry {
        menuWidth: 280
        shown: stationDataModel.isFeatureOperation(itemId)
        text: qsTranslate("TaskDataMenus", "Edit Feature")
        onTriggered: helpers.openPane("qrc:/process/FeatureOperationPane.qml", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Calculate Target Configurations")
        enabled: hasTask
        onTriggered: {
            actionDialog.title = text
            helpers.openPane("qrc:/taskdata/CalcTargetConf.qml", [itemId])
        }
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Optimization")
        enabled: hasMove && typeof vtlprocess !== "undefined"
        onTriggered: vtlprocess.openOptimizePane(itemId)
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Translate Targets")
        enabled: hasMove
        onTriggered: helpers.openPane("qrc:/home/TranslateObjectsPane.qml", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Teach Instruction")
        enabled: canTeach
        onTriggered: helpers.openPane("qrc:/taskdata/TeachInstructionPane.qml", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Create Action")
        enabled: canTeach
        onTriggered: helpers.openPane("qrc:/taskdata/ActionInstructionPane.qml", [], {"referenceId": itemId})
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Edit Operation")
        enabled: stationDataModel.canEditOperation(itemId)
        onTriggered: helpers.invoke("editOperation", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Edit Parent")
        enabled: hasTask && !helpers.paneOpen && (itemType === TreeModel.ItemType.GenericOperation
                                                   || itemType === TreeModel.ItemType.ProcessOperation)
        onTriggered: helpers.openPane("qrc:/process/EditOperationParentPane.qml", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Edit Instructions")
        enabled: hasTask
        onTriggered: helpers.openPane("qrc:/taskdata/EditInstructionPane.qml", [itemId, false])
    }
    RenameMenuItem { delegateItem: row }
    Action {
        text: qsTranslate("TaskDataMenus", "Property")
        onTriggered: helpers.openPane("qrc:/process/OperationPropertyPane.qml", [itemId])
    }
    // Left out while no loaded plug-in clones operations.
    MenuItem {
        width: 280
        visible: vtl.hasAction("cloneOperation")
        height: visible ? implicitHeight : 0
        text: qsTranslate("TaskDataMenus", "Clone")
        enabled: !helpers.paneOpen
        onTriggered: helpers.invoke("cloneOperation", [itemId])
    }
    Action {
        text: qsTranslate("TaskDataMenus", "Delete")
        enabled: !helpers.paneOpen
        onTriggered: helpers.invoke("deleteOperation", [itemId])
    }
    TMenu {
        id: moreMenu
        title: qsTranslate("TaskDataMenus", "More ...")
        // The instantiator's count follows entries added after the menu was built.
        enabled: moreEntries.count > 0
        Instantiator {
            id: moreEntries
            model: operationMenuModel
            delegate: MenuItem {
                text: model.display
                onTriggered: signalBroker.customOperationMenuClicked(index, itemId)
            }
            onObjectAdded: (index, object) => moreMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => moreMenu.removeItem(object)
        }
    }
}
