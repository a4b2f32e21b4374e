import QtQuick
import QtQuick.Controls
import vantrel

// The context menus of the task-data tree's rows. `row` is the delegate that
// was right-clicked; its model roles name the object.
QtObject {
    id: menus

    property var row: null

    readonly property bool simulationFinished: typeof simulationControlModel === "undefined"
                                               || simulationControlModel.finished
    readonly property bool paneOpen: actionDialog !== null && actionDialog.visible

    function openPane(url, args, properties) {
        if (properties === undefined)
            actionDialog.openPane(url, args)
        else
            actionDialog.openPane(url, args, properties)
    }
    function invoke(name, args) { vtl.invokeAction(name, args === undefined ? [] : args) }

    // Deletes the selected data items unless one of them is in use: then
    // nothing goes and the message shows once.
    function deleteSelected(inUse, message) {
        const ids = treeSelectionModel.getSelectedIds()
        for (let i = 0; i < ids.length; ++i) {
            if (inUse(ids[i])) {
                vtl.showMessage(message)
                return
            }
        }
        invoke("vtl.deleteSelection")
    }
    function deleteOne(id, inUse, message) {
        if (inUse(id)) {
            vtl.showMessage(message)
            return
        }
        vtl.deleteObject(id)
    }

    // An entry that some rows of a menu's kind do not have: hidden, and no
    // gap left, for the others.
    component RowEntry: MenuItem {
        property bool shown: true
        property int menuWidth: 250
        visible: shown
        width: menuWidth
        height: shown ? implicitHeight : 0
    }

    readonly property string wobjInUse: qsTr("Cannot delete workobject that is in use.")
    readonly property string toolInUse: qsTr("Cannot delete tooldata that is in use.")
    readonly property string speedInUse: qsTr("Cannot delete speeddata that is in use.")

    property Component wobjMenu: Component {
        TMenu {
            objectName: "wobjMenu"
            readonly property int itemId: row.model.id
            readonly property bool builtIn: row.model.display === "wobj0" || row.model.display === "wobj0_of"
            function deleteFunc() { menus.deleteOne(itemId, stationDataModel.isWobjdataInUse, menus.wobjInUse) }
            Action {
                text: qsTr("Modify Workobject")
                enabled: !builtIn
                onTriggered: menus.openPane("qrc:/taskdata/CreateWorkObjectPane.qml",
                                            [itemId, TreeModel.ItemType.WObjData])
            }
            PoseMenu { enabled: !builtIn }
            RenameMenuItem { enabled: !builtIn; delegateItem: row }
            FocusMenuItem {}
            DeleteMenuItem {
                objectId: itemId
                objectType: TreeModel.ItemType.WObjData
                enabled: !builtIn && !menus.paneOpen
            }
        }
    }
    property Component wobjMenuMulti: Component {
        TMenu {
            objectName: "wobjMenuMulti"
            function deleteFunc() { menus.deleteSelected(stationDataModel.isWobjdataInUse, menus.wobjInUse) }
            Action {
                text: qsTr("Translate")
                enabled: !treeSelectionModel.hasWObj0()
                onTriggered: menus.openPane("qrc:/home/TranslateObjectsPane.qml", [])
            }
            DeleteMenuItem {
                objectType: TreeModel.ItemType.WObjData
                enabled: !treeSelectionModel.hasWObj0() && !menus.paneOpen
            }
        }
    }
    property Component toolDataMenu: Component {
        TMenu {
            id: toolDataMenu
            objectName: "toolDataMenu"
            readonly property int itemId: row.model.id
            readonly property bool builtIn: row.model.display === "tool0"
            function deleteFunc() { menus.deleteOne(itemId, stationDataModel.isTooldataInUse, menus.toolInUse) }
            Action {
                text: qsTr("Modify Tooldata")
                enabled: !builtIn
                onTriggered: menus.openPane("qrc:/home/CreateTooldataPane.qml", [row.model.taskid, itemId])
            }
            PoseMenu { enabled: !builtIn }
            RenameMenuItem { enabled: !builtIn; delegateItem: row }
            FocusMenuItem {}
            DeleteMenuItem {
                objectId: itemId
                objectType: TreeModel.ItemType.ToolData
                enabled: !builtIn && !menus.paneOpen
            }
        }
    }
    property Component toolDataMenuMulti: Component {
        TMenu {
            objectName: "toolDataMenuMulti"
            function deleteFunc() { menus.deleteSelected(stationDataModel.isTooldataInUse, menus.toolInUse) }
            Action {
                text: qsTr("Translate")
                enabled: !treeSelectionModel.hasToolData0()
                onTriggered: menus.openPane("qrc:/home/TranslateObjectsPane.qml", [])
            }
            DeleteMenuItem {
                objectType: TreeModel.ItemType.ToolData
                enabled: !treeSelectionModel.hasToolData0() && !menus.paneOpen
            }
        }
    }
    property Component speeddataMenu: Component {
        TMenu {
            id: speeddataMenu
            objectName: "speeddataMenu"
            readonly property int itemId: row.model.id
            function deleteFunc() { menus.deleteOne(itemId, stationDataModel.isSpeeddataInUse, menus.speedInUse) }
            Action {
                text: qsTr("Modify Speeddata")
                onTriggered: menus.openPane("qrc:/home/CreateSpeeddataPane.qml", [row.model.taskid, itemId])
            }
            RenameMenuItem { delegateItem: row }
            DeleteMenuItem {
                objectId: itemId
                objectType: TreeModel.ItemType.SpeedData
                enabled: !menus.paneOpen
            }
        }
    }
    property Component speeddataMenuMulti: Component {
        TMenu {
            objectName: "speeddataMenuMulti"
            function deleteFunc() { menus.deleteSelected(stationDataModel.isSpeeddataInUse, menus.speedInUse) }
            DeleteMenuItem {
                objectType: TreeModel.ItemType.SpeedData
                enabled: !menus.paneOpen
            }
        }
    }
    property Component wobjGroupMenu: Component {
        TMenu {
            objectName: "wobjGroupMenu"
            Action {
                text: qsTr("Create Workobject")
                onTriggered: menus.openPane("qrc:/taskdata/CreateWorkObjectPane.qml",
                                            [row.model.taskid, TreeModel.ItemType.WObjGroup])
            }
        }
    }
    property Component toolDataGroupMenu: Component {
        TMenu {
            objectName: "toolDataGroupMenu"
            Action {
                text: qsTr("Create Tooldata")
                onTriggered: menus.openPane("qrc:/home/CreateTooldataPane.qml", [row.model.taskid])
            }
        }
    }
    property Component speedDataGroupMenu: Component {
        TMenu {
            objectName: "speedDataGroupMenu"
            Action {
                text: qsTr("Create Speeddata")
                onTriggered: menus.openPane("qrc:/home/CreateSpeeddataPane.qml", [row.model.taskid])
            }
        }
    }
    property Component multiSelectMenu: Component { MultiSelectMenu {} }

    property Component instructionMenu: Component {
        TMenu {
            id: instructionMenu
            objectName: "instructionMenu"
            readonly property int itemId: row.model.id
            readonly property int itemType: row.model.type
            readonly property bool isMove: stationDataModel.isMoveInstruction(itemId)
            readonly property bool isAbsJ: itemType === TreeModel.ItemType.MoveAbsJ
            enabled: menus.simulationFinished
            RowEntry {
                text: qsTr("Jump To Instruction")
                shown: isMove
                onTriggered: menus.invoke("jumpToInstruction", [itemId, row.model.taskid])
            }
            Action {
                text: qsTr("Configurations")
                enabled: isMove && !isAbsJ
                onTriggered: menus.openPane("qrc:/taskdata/EditConfigurationPane.qml", [itemId])
            }
            Action {
                text: qsTr("Manipulate Target")
                enabled: isMove && !isAbsJ
                onTriggered: menus.openPane("qrc:/home/ManipulateObjectPane.qml", [stationDataModel.getToTargetId(itemId)])
            }
            Action {
                text: qsTr("Teach Instruction")
                onTriggered: menus.openPane("qrc:/taskdata/TeachInstructionPane.qml", [itemId])
            }
            Action {
                text: qsTr("Edit Instruction")
                onTriggered: {
                    if (isMove)
                        menus.openPane("qrc:/taskdata/EditInstructionPane.qml", [itemId, true])
                    else
                        menus.openPane("qrc:/taskdata/ActionInstructionPane.qml", [], {"instructionId": itemId})
                }
            }
            RowEntry {
                text: qsTr("Modify JointTarget")
                shown: isAbsJ
                onTriggered: menus.openPane("qrc:/taskdata/ModifyJointTargetPane.qml", [row.model.taskid, itemId])
            }
            RowEntry {
                text: qsTr("Modify External Axes")
                shown: isMove
                onTriggered: menus.openPane("qrc:/taskdata/ModifyExtJointPane.qml", [itemId])
            }
            Action {
                text: qsTr("Create Preceding Action")
                onTriggered: menus.openPane("qrc:/taskdata/ActionInstructionPane.qml", [],
                                            {"referenceId": itemId, "succeeding": false})
            }
            Action {
                text: qsTr("Create Succeeding Action")
                onTriggered: menus.openPane("qrc:/taskdata/ActionInstructionPane.qml", [],
                                            {"referenceId": itemId, "succeeding": true})
            }
            RowEntry {
                text: qsTr("Focus")
                shown: isMove
                onTriggered: stationDataModel.focusObject(itemId)
            }
            DeleteMenuItem {
                objectId: itemId
                objectType: itemType
            }
        }
    }
    property Component instructionMenuMulti: Component {
        TMenu {
            objectName: "instructionMenuMulti"
            enabled: menus.simulationFinished
            Action {
                text: qsTr("Translate Targets")
                enabled: treeSelectionModel.hasOnlyRobtargets()
                onTriggered: menus.openPane("qrc:/home/TranslateObjectsPane.qml", [])
            }
            Action {
                text: qsTr("Convert to Move Circular")
                enabled: !menus.paneOpen && stationDataModel.haveSameParent()
                         && stationDataModel.canSelectedConvertToMoveC()
                onTriggered: menus.invoke("convertSelectedToMoveC")
            }
            Action {
                text: qsTr("Edit Instruction")
                enabled: stationDataModel.areMoveInstructions() && stationDataModel.belongToSameTask()
                onTriggered: menus.openPane("qrc:/taskdata/EditInstructionPane.qml", [])
            }
            DeleteMenuItem { objectType: row.model.type }
        }
    }
    property Component operationMenu: Component {
        TMenu {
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
            enabled: menus.simulationFinished
            // Feature operations come from the process plug-in, which holds the pane.
            RowEntry {
                menuWidth: 280
                shown: stationDataModel.isFeatureOperation(itemId)
                text: qsTr("Edit Feature")
                onTriggered: menus.openPane("qrc:/process/FeatureOperationPane.qml", [itemId])
            }
            Action {
                text: qsTr("Calculate Target Configurations")
                enabled: hasTask
                onTriggered: {
                    actionDialog.title = text
                    menus.openPane("qrc:/taskdata/CalcTargetConf.qml", [itemId])
                }
            }
            Action {
                text: qsTr("Optimization")
                enabled: hasMove && typeof vtlprocess !== "undefined"
                onTriggered: vtlprocess.openOptimizePane(itemId)
            }
            Action {
                text: qsTr("Translate Targets")
                enabled: hasMove
                onTriggered: menus.openPane("qrc:/home/TranslateObjectsPane.qml", [itemId])
            }
            Action {
                text: qsTr("Teach Instruction")
                enabled: canTeach
                onTriggered: menus.openPane("qrc:/taskdata/TeachInstructionPane.qml", [itemId])
            }
            Action {
                text: qsTr("Create Action")
                enabled: canTeach
                onTriggered: menus.openPane("qrc:/taskdata/ActionInstructionPane.qml", [], {"referenceId": itemId})
            }
            Action {
                text: qsTr("Edit Operation")
                enabled: stationDataModel.canEditOperation(itemId)
                onTriggered: menus.invoke("editOperation", [itemId])
            }
            Action {
                text: qsTr("Edit Parent")
                enabled: hasTask && !menus.paneOpen && (itemType === TreeModel.ItemType.GenericOperation
                                                         || itemType === TreeModel.ItemType.ProcessOperation)
                onTriggered: menus.openPane("qrc:/process/EditOperationParentPane.qml", [itemId])
            }
            Action {
                text: qsTr("Edit Instructions")
                enabled: hasTask
                onTriggered: menus.openPane("qrc:/taskdata/EditInstructionPane.qml", [itemId, false])
            }
            RenameMenuItem { delegateItem: row }
            Action {
                text: qsTr("Property")
                onTriggered: menus.openPane("qrc:/process/OperationPropertyPane.qml", [itemId])
            }
            // Left out while no loaded plug-in clones operations.
            MenuItem {
                width: 280
                visible: vtl.hasAction("cloneOperation")
                height: visible ? implicitHeight : 0
                text: qsTr("Clone")
                enabled: !menus.paneOpen
                onTriggered: menus.invoke("cloneOperation", [itemId])
            }
            Action {
                text: qsTr("Delete")
                enabled: !menus.paneOpen
                onTriggered: menus.invoke("deleteOperation", [itemId])
            }
            TMenu {
                id: moreMenu
                title: qsTr("More ...")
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
    }
}
