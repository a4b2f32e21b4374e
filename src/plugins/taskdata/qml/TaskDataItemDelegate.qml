import QtQuick
import QtQuick.Controls
import vantrel

// One row of the task-data tree. Groups, tasks and operation groups open as
// they appear; a right click opens the menu of the row's kind for the
// selected rows (TaskDataMenus.qml), and nothing when no menu fits.
TTreeViewDelegate {
    id: item

    readonly property int itemType: model.type === undefined ? -1 : model.type
    readonly property var selection: treeSelectionModel.selection

    Component.onCompleted: {
        switch (itemType) {
        case TreeModel.ItemType.WObjGroup:
        case TreeModel.ItemType.ToolDataGroup:
        case TreeModel.ItemType.SpeedDataGroup:
        case TreeModel.ItemType.OperationGroup:
        case TreeModel.ItemType.Task:
            if (hasChildren && !treeView.isExpanded(row))
                treeView.expand(row)
            break
        }
    }

    // The menu component for the row's kind, single or several rows; null
    // when the selection gets no menu.
    function menuComponent() {
        const single = selection.count === 1
        const sameType = treeSelectionModel.hasSingleType()
        switch (itemType) {
        case TreeModel.ItemType.MoveL:
        case TreeModel.ItemType.MoveC:
        case TreeModel.ItemType.MoveJ:
        case TreeModel.ItemType.MoveAbsJ:
        case TreeModel.ItemType.ActionInst:
            return single ? menus.instructionMenu : (treeSelectionModel.hasOnlyInstructions() ? menus.instructionMenuMulti : null)
        case TreeModel.ItemType.GenericOperation:
        case TreeModel.ItemType.ProcessSubOperation:
        case TreeModel.ItemType.ProcessOperation:
        case TreeModel.ItemType.CompoundOperation:
            return single ? menus.operationMenu : null
        // No path menu is defined: a path row offers the multi-selection menu only.
        case TreeModel.ItemType.Path:
            return !single && sameType ? menus.multiSelectMenu : null
        case TreeModel.ItemType.WObjData:
            return single ? menus.wobjMenu : (sameType ? menus.wobjMenuMulti : null)
        case TreeModel.ItemType.ToolData:
            return single ? menus.toolDataMenu : (sameType ? menus.toolDataMenuMulti : null)
        case TreeModel.ItemType.SpeedData:
            return single ? menus.speeddataMenu : (sameType ? menus.speeddataMenuMulti : null)
        case TreeModel.ItemType.WObjGroup:
            return single ? menus.wobjGroupMenu : null
        case TreeModel.ItemType.ToolDataGroup:
            return single ? menus.toolDataGroupMenu : null
        case TreeModel.ItemType.SpeedDataGroup:
            return single ? menus.speedDataGroupMenu : null
        }
        return null
    }

    onRightClicked: {
        const component = menuComponent()
        if (!component)
            return
        // The menu goes with its row: an undo can rebuild the rows while it
        // is open, and its entries act in the row's context. It destroys
        // itself on closing through its own method, not a function of this
        // row, which would run in a context already gone and fail.
        const menu = component.createObject(item)
        if (!menu)
            return
        menu.closed.connect(menu.destroy)
        menu.popup()
    }

    TaskDataMenus {
        id: menus
        row: item
    }
}
