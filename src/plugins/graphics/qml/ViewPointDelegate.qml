import QtQuick
import vantrel

// A view point of the graphics pane's tree: a left click makes it the
// active view point; a right click on it alone opens its menu.
TTreeViewDelegate {
    id: viewPoint
    objectName: "viewPoint_" + row

    onLeftClicked: {
        graphicsModel.viewpointSelected = true
        graphicsModel.activeViewpointId = treeSelectionModel.getSelectedId()
    }
    onRightClicked: {
        if (!treeSelectionModel.hasSingleSelection())
            return
        const menu = menuComponent.createObject(treeView, { viewPointId: treeSelectionModel.getSelectedId() })
        menu.closed.connect(function() { menu.destroy() })
        menu.popup()
    }

    Component {
        id: menuComponent
        ViewPointMenu {}
    }
}
