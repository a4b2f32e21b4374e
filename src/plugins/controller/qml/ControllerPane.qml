import QtQuick
import QtQuick.Controls
import vantrel

// The station's virtual controllers as a tree: per controller its robot
// tasks, mechanical unit groups and units, the signal folder and its Ulvar
// sources.
Item {
    id: pane
    objectName: "controllerPane"
    readonly property var treeModel: typeof controllerModel !== "undefined" ? controllerModel : null
    readonly property var hub: typeof treeSelectionModel !== "undefined" ? treeSelectionModel : null

    // The pane's selection is the shared one while the pane is shown. A pane
    // built on an open station opens its tree as a filled tree does.
    Component.onCompleted: {
        if (hub && treeModel)
            hub.addSelectionModelMap(treeModel, tree.selectionModel)
        follow()
        if (treeModel && treeModel.rowCount() > 0)
            expandControllers.restart()
    }
    onVisibleChanged: follow()
    function follow() {
        if (visible && hub && treeModel)
            hub.setSourceModel(treeModel)
    }
    Component.onDestruction: if (hub && treeModel) hub.removeSelectionModelMap(treeModel, tree.selectionModel)

    TTreeView {
        id: tree
        objectName: "controllerTree"
        anchors.fill: parent
        anchors.topMargin: 4
        model: pane.treeModel
        isActive: pane.visible
        reuseItems: false
        delegate: ControllerItemDelegate {}

        // A filled tree opens down to the program files.
        Timer {
            id: expandControllers
            interval: 0
            onTriggered: tree.expandRecursively(-1, -1)
        }
        Connections {
            target: pane.treeModel
            function onRowsInserted(parent, first, last) {
                if (!parent.valid)
                    expandControllers.restart()
            }
        }
    }
}
