import QtQuick
import QtQuick.Controls
import vantrel

// The station's task data as a tree: tasks with their work objects, tool
// data, speed data, operations, paths and instructions. A right click opens
// the menu of the selected rows.
Rectangle {
    id: pane
    objectName: "taskDataPane"

    property bool firstExpanded: false

    color: ui.paneBgColor

    // Opens the groups of every task the first time the tree is filled.
    function initTree() {
        if (firstExpanded)
            return
        const indexes = stationDataModel.getAllItemsIndex()
        for (let i = 0; i < indexes.length; ++i) {
            if (stationDataModel.isGroupChildItem(indexes[i]))
                tree.expandToIndex(stationDataSortModel.mapFromSource(indexes[i]))
        }
        firstExpanded = true
    }
    // Opens every branch down to its first leaf.
    function expandTree() {
        const indexes = stationDataModel.getAllItemsIndex()
        for (let i = 0; i < indexes.length; ++i) {
            if (stationDataModel.getItemRowCount(indexes[i]) === 0 && indexes[i].row === 0)
                tree.expandToIndex(stationDataSortModel.mapFromSource(indexes[i]))
        }
    }
    function collapseTree() { tree.collapseRecursively() }

    // The pane shown is the one whose selection the hub follows. A pane
    // built on an open station opens its groups as a filled tree does.
    onVisibleChanged: {
        tree.isActive = visible
        follow()
    }
    function follow() {
        if (visible)
            treeSelectionModel.setSourceModel(stationDataModel)
    }
    Component.onCompleted: {
        treeSelectionModel.addSelectionModelMap(stationDataModel, tree.selectionModel)
        follow()
        if (stationDataModel.rowCount() > 0)
            expandLater.restart()
    }
    Component.onDestruction: treeSelectionModel.removeSelectionModelMap(stationDataModel, tree.selectionModel)

    TTreeView {
        id: tree
        objectName: "taskDataTree"
        anchors.fill: parent
        anchors.topMargin: 4
        model: stationDataSortModel
        isActive: pane.visible
        visibleCheckBoxEnabled: true
        autoExpanded: false
        reuseItems: false
        // Rows are found by this id and their text (automation clients).
        delegate: TaskDataItemDelegate { id: taskDataTreeItem }


        Connections {
            target: stationDataModel
            function onRemoveTooManyRows() { tree.contentY = 0 }
            function onModelReset() { expandLater.restart() }
            function onRowsInserted(parent, first, last) { if (!parent.valid) expandLater.restart() }
        }
        Timer {
            id: expandLater
            interval: 0
            onTriggered: pane.initTree()
        }
    }

    // A click below the last row ends renaming.
    MouseArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(0, parent.height - tree.contentHeight - tree.anchors.topMargin)
        onClicked: if (tree.renamingDelegate) tree.renamingDelegate.hideRenameArea()
    }
}
