import QtQuick
import QtQuick.Controls
import vantrel

// One row of the controller tree with the menu of its kind.
TTreeViewDelegate {
    id: item

    readonly property int itemType: model.type === undefined ? -1 : model.type
    readonly property int controllerId: model.controllerid === undefined ? 0 : model.controllerid
    readonly property int itemId: model.id === undefined ? 0 : model.id

    function openPane(url, args, properties) {
        if (properties === undefined)
            actionDialog.openPane(url, args)
        else
            actionDialog.openPane(url, args, properties)
    }

    function menuComponent() {
        switch (itemType) {
        case TreeModel.ItemType.ControllerSystem:
            return controllerMenu
        case TreeModel.ItemType.ControllerTask:
            return taskMenu
        case TreeModel.ItemType.UlvarModule:
            return moduleMenu
        case TreeModel.ItemType.UlvarFile:
            return fileMenu
        case TreeModel.ItemType.MechanicalUnitParent:
            return unitFolderMenu
        case TreeModel.ItemType.ControllerSignal:
            return signalFolderMenu
        case TreeModel.ItemType.MechanicalUnitGroup:
            return groupMenu
        case TreeModel.ItemType.MechanicalUnitManipulator:
        case TreeModel.ItemType.MechanicalUnitExternalAxis:
            return unitMenu
        }
        return null
    }

    onLeftClicked: {
        if (itemType === TreeModel.ItemType.UlvarFile)
            vtl.invokeAction("openDoc", [item.controllerId, item.taskId, model.display, item.filePath])
        else if (itemType === TreeModel.ItemType.ControllerSignal)
            vtl.invokeAction("openSignalPane", [item.controllerId])
    }

    onRightClicked: {
        const component = menuComponent()
        if (!component)
            return
        const menu = component.createObject(item)
        if (!menu)
            return
        menu.closed.connect(function() { menu.destroy() })
        menu.popup()
    }

    property Component controllerMenu: Component {
        TMenu {
            objectName: "controllerMenu"
            RenameMenuItem { delegateItem: item }
            Action {
                text: qsTr("Modify Task Frame")
                onTriggered: item.openPane("qrc:/controller/ModifyTaskFrame.qml", [],
                                           {controllerId: item.itemId, controllerName: model.display})
            }
        }
    }
    property Component taskMenu: Component {
        TMenu {
            objectName: "taskMenu"
            RenameMenuItem { delegateItem: item }
            Action {
                text: qsTr("Configure")
                onTriggered: item.openPane("qrc:/controller/TaskConfigPane.qml", [item.controllerId, item.itemId])
            }
        }
    }
    readonly property string filePath: model.filepath === undefined ? "" : model.filepath
    readonly property int taskId: model.taskid === undefined ? 0 : model.taskid
    property Component moduleMenu: Component {
        TMenu {
            objectName: "ulvarModuleMenu"
            Action {
                text: qsTr("Delete")
                onTriggered: vtl.invokeAction("deleteUlvarModule", [item.controllerId, item.taskId, item.filePath])
            }
        }
    }
    property Component fileMenu: Component {
        TMenu {
            objectName: "ulvarFileMenu"
            Action {
                text: qsTr("Delete")
                onTriggered: vtl.invokeAction("deleteUlvarFile", [item.controllerId, item.taskId, item.filePath])
            }
        }
    }
    property Component unitFolderMenu: Component {
        TMenu {
            objectName: "mechanicalUnitFolderMenu"
            Action {
                text: qsTr("Create Mechanical Unit")
                onTriggered: item.openPane("qrc:/controller/MechanicalUnitPane.qml", [item.controllerId, 0])
            }
        }
    }
    readonly property bool simulationFinished: typeof simulationControlModel === "undefined"
                                               || simulationControlModel.finished
    property Component signalFolderMenu: Component {
        TMenu {
            objectName: "signalFolderMenu"
            Action {
                text: qsTr("New Signal")
                enabled: item.simulationFinished
                property string offTip: qsTr("Signals cannot be changed while a simulation runs")
                onTriggered: item.openPane("qrc:/controller/NewSignalPane.qml", [item.controllerId])
            }
        }
    }
    property Component groupMenu: Component {
        TMenu {
            objectName: "mechanicalUnitGroupMenu"
            RenameMenuItem { delegateItem: item }
            Action {
                text: qsTr("Edit Mechanical Unit Group")
                onTriggered: item.openPane("qrc:/controller/MechanicalUnitGroup.qml", [item.controllerId, item.itemId])
            }
            Action {
                text: qsTr("Add Mechanical Unit")
                onTriggered: item.openPane("qrc:/controller/AddMechanicalUnit.qml", [item.controllerId, item.itemId])
            }
        }
    }
    property Component unitMenu: Component {
        TMenu {
            objectName: "mechanicalUnitMenu"
            RenameMenuItem { delegateItem: item }
            Action {
                text: qsTr("Edit Mechanical Unit")
                onTriggered: item.openPane("qrc:/controller/MechanicalUnitPane.qml", [item.controllerId, item.itemId])
            }
            Action {
                text: qsTr("Delete")
                onTriggered: {
                    if (controllerModel.isMechanicalUnitInUse(item.controllerId, item.itemId))
                        vtl.messageBox(qsTr("Mechanical Unit is used by Mechanical Unit Group"))
                    else
                        vtl.invokeAction("deleteMechanicalUnit", [item.controllerId, item.itemId])
                }
            }
        }
    }
}
