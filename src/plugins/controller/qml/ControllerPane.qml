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

    Component.onCompleted: {
        if (hub && treeModel) {
            hub.addSelectionModelMap(treeModel, tree.selectionModel)
            hub.setSourceModel(treeModel)
        }
    }
    Component.onDestruction: if (hub && treeModel) hub.removeSelectionModelMap(treeModel)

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
