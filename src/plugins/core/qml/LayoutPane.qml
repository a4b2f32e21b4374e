import QtQuick
import QtQuick.Controls
import QtQml.Models

// The station layout as a tree: each row shows the object's icon and name,
// greyed while the object is hidden.
Item {
    id: pane
    readonly property var treeModel: typeof layoutModel !== "undefined" ? layoutModel : null
    readonly property var hub: typeof treeSelectionModel !== "undefined" ? treeSelectionModel : null

    // The pane's selection is the shared one while the pane is the current view.
    ItemSelectionModel {
        id: rowSelection
        model: pane.treeModel
    }
    Component.onCompleted: {
        if (hub && treeModel) {
            hub.addSelectionModelMap(treeModel, rowSelection)
            hub.setSourceModel(treeModel)
        }
    }
    Component.onDestruction: if (hub && treeModel) hub.removeSelectionModelMap(treeModel)

    function selectRow(index, modifiers) {
        if (hub)
            hub.setSourceModel(treeModel)
        if (modifiers & Qt.ShiftModifier && rowSelection.currentIndex.valid && hub) {
            rowSelection.select(hub.selectRange(tree, rowSelection.currentIndex, index),
                                ItemSelectionModel.ClearAndSelect)
            return
        }
        rowSelection.select(index, (modifiers & Qt.ControlModifier) ? ItemSelectionModel.Toggle
                                                                     : ItemSelectionModel.ClearAndSelect)
        rowSelection.setCurrentIndex(index, ItemSelectionModel.NoUpdate)
    }

    TreeView {
        id: tree
        objectName: "layoutTree"
        anchors.fill: parent
        anchors.topMargin: 4
        clip: true
        model: pane.treeModel
        selectionModel: rowSelection
        boundsBehavior: Flickable.StopAtBounds
        // Folded and removed rows drop their delegates rather than keep them pooled.
        reuseItems: false
        ScrollBar.vertical: ScrollBar {}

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
            function onExpandTreeNode(index) { tree.expandToIndex(index) }
        }

        delegate: Item {
            id: node
            required property TreeView treeView
            required property bool expanded
            required property bool hasChildren
            required property int row
            required property int depth
            required property var model
            required property bool selected
            readonly property bool shown: node.model.visibility !== false
            implicitWidth: Math.max(tree.width, content.implicitWidth + 8)
            implicitHeight: 22

            Rectangle {
                anchors.fill: parent
                color: node.selected ? ui.selectionColor : rowArea.containsMouse ? ui.hoverColor : "transparent"
            }
            Row {
                id: content
                // Above the row's mouse area, so the expander takes its own clicks.
                z: 1
                x: 4 + node.depth * 14
                height: parent.height
                spacing: 4
                Text {
                    objectName: "expander"
                    width: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: node.hasChildren ? (node.expanded ? "\u25be" : "\u25b8") : ""
                    color: ui.textDimColor
                    font.pixelSize: ui.fontSize
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (node.hasChildren) node.treeView.toggleExpanded(node.row)
                    }
                }
                Image {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(16, 16)
                    source: pane.treeModel ? pane.treeModel.getNodeImage(node.model.type, node.model.status) : ""
                    opacity: node.shown ? 1.0 : 0.45
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: node.model.display
                    textFormat: Text.PlainText
                    color: node.shown ? ui.textColor : ui.disabledTextColor
                    font.pixelSize: ui.fontSize
                }
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: (mouse) => pane.selectRow(node.treeView.modelIndex(0, node.row), mouse.modifiers)
                onDoubleClicked: if (node.hasChildren) node.treeView.toggleExpanded(node.row)
            }
        }
    }
}
