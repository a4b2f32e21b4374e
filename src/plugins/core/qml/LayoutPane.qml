import QtQuick
import QtQuick.Controls
import vantrel

// The station layout as a tree: each row shows the object's visibility box,
// icon and name, dimmed while the object is hidden.
Item {
    id: pane
    readonly property var treeModel: typeof layoutModel !== "undefined" ? layoutModel : null
    readonly property var hub: typeof treeSelectionModel !== "undefined" ? treeSelectionModel : null

    // The pane's selection is the shared one while the pane is the current view.
    Component.onCompleted: {
        if (hub && treeModel) {
            hub.addSelectionModelMap(treeModel, tree.selectionModel)
            hub.setSourceModel(treeModel)
        }
    }
    Component.onDestruction: if (hub && treeModel) hub.removeSelectionModelMap(treeModel)

    LayoutMenu { id: layoutMenu }

    TTreeView {
        id: tree
        objectName: "layoutTree"
        anchors.fill: parent
        anchors.topMargin: 4
        model: pane.treeModel
        isActive: pane.visible
        visibleCheckBoxEnabled: true
        // Folded and removed rows drop their delegates rather than keep them pooled.
        reuseItems: false
        // Rows are found by this id and their text (the automation's rename_item).
        delegate: TTreeViewDelegate {
            id: layoutTreeItem
            onRightClicked: layoutMenu.openFor(model.id === undefined ? 0 : model.id,
                                               model.type === undefined ? -1 : model.type, layoutTreeItem)
        }

        // A freshly filled tree opens its top-level rows once.
        Timer {
            id: expandFirstLevel
            interval: 0
            onTriggered: tree.expandRecursively(-1, 1)
        }
        Connections {
            target: pane.treeModel
            function onRowsInserted(parent, first, last) {
                if (!parent.valid && first === 0)
                    expandFirstLevel.restart()
            }
        }
    }
}
