import QtQuick
import QtQuick.Controls
import vantrel

// The station layout as a tree: each row shows the object's visibility box,
// icon and name, dimmed while the object is hidden.
Item {
    id: pane
    readonly property var treeModel: typeof layoutModel !== "undefined" ? layoutModel : null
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

    // The rows' menu, made on the first right click.
    Loader {
        id: layoutMenu
        active: false
        sourceComponent: LayoutMenu {}
        function openFor(id, type, row) {
            active = true
            return item.openFor(id, type, row)
        }
    }

    // A row dragged onto another moves its object there; the drop is taken
    // only where the tree allows the move, and the label says so meanwhile.
    readonly property bool canDrag: typeof movementModel !== "undefined"
    property int dragSource: 0
    property point dragStart
    property bool dragging: false
    property var dropRow: null
    readonly property bool dropAllowed: dropRow !== null && dragging
                                        && movementModel.isTargetAddable(dragSource, dropRow.model.id)
    function rowAt(point) {
        const p = pane.mapToItem(tree.contentItem, point.x, point.y)
        const row = tree.contentItem.childAt(p.x, p.y)
        return row && row.model !== undefined && row.model.id !== undefined ? row : null
    }
    // `from` and `to` are points of the row.
    function dragBegin(row, from) {
        dragSource = row.model.id === undefined ? 0 : row.model.id
        dragStart = row.mapToItem(pane, from.x, from.y)
        dragging = false
        dropRow = null
    }
    function dragMove(row, to) {
        if (!canDrag || dragSource === 0)
            return
        const at = row.mapToItem(pane, to.x, to.y)
        if (!dragging && Math.abs(at.y - dragStart.y) + Math.abs(at.x - dragStart.x) > 12)
            dragging = movementModel.isSourceMovable(dragSource)
        if (!dragging)
            return
        dragLabel.x = at.x + 12
        dragLabel.y = at.y + 4
        const under = rowAt(at)
        dropRow = under && under.model.id !== dragSource ? under : null
    }
    function dragEnd() {
        if (dragging && dropAllowed)
            movementModel.dragAndMoveTo(dropRow.model.id, dropRow.model.type, false)
        dragging = false
        dropRow = null
        dragSource = 0
    }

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
            // The tree shows visibility boxes, so a left press goes on past
            // the row's mouse area: the drag is followed on the row itself.
            DragHandler {
                target: null
                acceptedButtons: Qt.LeftButton
                onActiveChanged: active ? pane.dragBegin(layoutTreeItem, centroid.pressPosition) : pane.dragEnd()
                onCentroidChanged: if (active) pane.dragMove(layoutTreeItem, centroid.position)
            }
        }

        Rectangle {
            id: dragLabel
            objectName: "layoutDragLabel"
            parent: pane
            visible: pane.dragging
            z: 10
            width: dragText.implicitWidth + 12
            height: dragText.implicitHeight + 6
            radius: 3
            color: pane.dropAllowed ? "#2e7d32" : "#8e2424"
            Text {
                id: dragText
                anchors.centerIn: parent
                color: "white"
                textFormat: Text.PlainText
                text: pane.dropRow === null ? qsTr("Drop on the new parent")
                      : pane.dropAllowed ? qsTr("Move to %1").arg(pane.dropRow.text)
                      : qsTr("Cannot move to %1").arg(pane.dropRow.text)
            }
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
