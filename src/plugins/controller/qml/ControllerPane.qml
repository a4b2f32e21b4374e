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

    // The pane's selection is the shared one while the pane is shown.
    Component.onCompleted: {
        if (hub && treeModel)
            hub.addSelectionModelMap(treeModel, tree.selectionModel)
        follow()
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
        // The tree opens down to the program files as its nodes appear.
        autoExpanded: true
        delegate: ControllerItemDelegate {}
    }
}
