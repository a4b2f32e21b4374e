import QtQuick
import QtQuick.Controls
import QtQml.Models
import Flat as Style
import vantrel

// One node of an object tree: expand image, optional visibility box, icon and
// name, and an inline rename field. Presses select; left and right clicks are
// relayed for the panes' menus and commands. A view shows many rows of it, so
// a row is a few bare items: the row's one mouse area tells the expand image
// and the visibility box from the rest of the row by where the press falls.
MouseArea {
    id: node

    // The view fills these in.
    required property TreeView treeView
    required property bool isTreeNode
    required property bool expanded
    required property bool hasChildren
    required property int depth
    required property int row
    required property int column
    required property bool selected
    required property bool current
    required property var model

    property bool visibility: model.visibility === undefined ? true : model.visibility
    property var visibleCheckState: model.checkstate === undefined ? Qt.Checked : model.checkstate
    property string color: ui.paneBgColor
    property bool renameEnabled: true
    property alias imgSource: icon.source
    property alias sourceImg: icon.source
    property var treeModel: treeView.model && treeView.model.sourceModel ? treeView.model.sourceModel : treeView.model
    // The model offers the role at all.
    readonly property bool hasExtDisplay: model.extdisplay !== undefined
    // Why the row's object was not loaded; such a row is greyed, the reason its tip.
    readonly property string refusal: model.refusal === undefined || model.refusal === null ? "" : model.refusal
    readonly property bool dimmed: !treeView.enabled || !visibility || refusal !== ""
    property string text: hasExtDisplay ? String(model.display) + String(model.extdisplay) : String(model.display)
    readonly property int indentation: ui.treeViewItemIndent
    readonly property int leftMargin: ui.treeViewItemPadding
    // Where the name and the rename field start.
    readonly property real textX: images.x + images.width + ui.treeViewItemPadding
    // The view's rename field while it edits this row.
    readonly property Item renameArea: treeView.renameEditor && treeView.renameEditor.node === node
                                       ? treeView.renameEditor : null

    signal leftClicked()
    signal rightClicked()

    implicitHeight: ui.treeViewItemHeight
    implicitWidth: treeView.width > 0 ? treeView.width : 100
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    hoverEnabled: refusal !== ""

    function showRenameArea(item) {
        if (!renameEnabled)
            return
        const area = treeView.renameEditor
        if (!area)
            return
        // Another row's edit ends unsent, as when that row is clicked away.
        area.visible = false
        area.node = node
        area.parent = background
        area.visible = true
        treeView.renamingDelegate = item
    }
    function hideRenameArea() {
        if (renameArea)
            renameArea.visible = false
        if (treeView.renamingDelegate === node)
            treeView.renamingDelegate = null
    }
    function isRenaming() { return renameArea !== null && renameArea.visible }
    // The node's index in the tree model behind a sort proxy.
    function sourceIndex() {
        const index = treeView.modelIndex(column, row)
        return treeView.model && treeView.model.sourceModel ? treeView.model.mapToSource(index) : index
    }
    function commitRename() {
        const name = renameArea ? renameArea.typed : node.text
        if (!treeView.renamingDelegate || name === node.text) {
            hideRenameArea()
            return
        }
        // Task data names become the robot language's identifiers: the name
        // manager checks them. Other objects take any name.
        const verdict = model.taskid ? nameManager.isTaskDataNameValidAndInUse(name, model.taskid)
                                     : NameManager.None
        switch (verdict) {
        case NameManager.None:
            vtl.invokeAction("renameTreeItem", [model.id, model.type, name])
            break
        case NameManager.Empty:
            vtl.showMessage(qsTr("Input is empty."))
            break
        case NameManager.Keyword:
            vtl.showMessage(qsTr("%1 is a Ulvar keyword.").arg(name))
            break
        case NameManager.IllegalIdentifier:
            vtl.showMessage(qsTr("%1 has illegal chars.").arg(name))
            break
        case NameManager.NameExists:
            vtl.showMessage(qsTr("%1 already exists.").arg(name))
            break
        }
        hideRenameArea()
    }
    function under(item, mouse) { return item.visible && item.contains(mapToItem(item, mouse.x, mouse.y)) }

    Component.onCompleted: if (treeView.autoExpanded && hasChildren) treeView.expand(row)

    onPressed: (mouse) => {
        const view = node.treeView
        view.forceActiveFocus()
        if (node.renameEnabled && view.renamingDelegate && !node.isRenaming()) {
            view.renamingDelegate.hideRenameArea()
            view.renamingDelegate = null
        }
        if (typeof treeSelectionModel !== "undefined" && node.treeModel)
            treeSelectionModel.setSourceModel(node.treeModel)
        const index = view.modelIndex(node.column, node.row)
        const selection = view.selectionModel
        const left = mouse.button === Qt.LeftButton
        if (mouse.modifiers === Qt.NoModifier) {
            if (left || !selection.isSelected(index))
                selection.select(index, ItemSelectionModel.ClearAndSelect)
            selection.setCurrentIndex(index, ItemSelectionModel.NoUpdate)
            return
        }
        if (!left || !view.multiEnabled)
            return
        if (mouse.modifiers === Qt.ControlModifier) {
            selection.select(index, selection.isSelected(index) ? ItemSelectionModel.Deselect
                                                                : ItemSelectionModel.Select)
        } else if (mouse.modifiers === Qt.ShiftModifier && typeof treeSelectionModel !== "undefined") {
            selection.select(treeSelectionModel.selectRange(view, selection.currentIndex, index),
                             ItemSelectionModel.ClearAndSelect)
        }
    }
    onClicked: (mouse) => {
        if (mouse.modifiers !== Qt.NoModifier)
            return
        if (mouse.button === Qt.RightButton) {
            node.rightClicked()
        } else if (under(expander, mouse)) {
            // The children leave the view: they leave the selection first.
            if (node.expanded && typeof treeSelectionModel !== "undefined")
                treeSelectionModel.deselectChildren(node.treeModel, node.sourceIndex())
            node.treeView.toggleExpanded(node.row)
        } else if (under(visibleBox, mouse)) {
            // The user's wish is the opposite of what the node shows now.
            vtl.invokeAction("setObjectVisible", [node.model.id, !node.visibility])
        } else if (!node.treeView.visibleCheckBoxEnabled) {
            // A view with visibility boxes passes the left click on to them.
            node.leftClicked()
        }
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: node.selected ? (node.treeView.enabled ? ui.paneTextSelectedColor : "#505050") : node.color

        // The expand image, the visibility image and the icon side by side;
        // dimmed together, which dims each as its own layer would.
        Item {
            id: images
            readonly property bool boxShown: node.treeView.visibleCheckBoxEnabled && visibleBox.checkable
            x: node.leftMargin + (node.isTreeNode ? node.depth * node.indentation : 0)
            y: (node.height - height) / 2
            width: (node.isTreeNode ? ui.treeViewNodeImgWidth + 4 : 0) + ui.treeViewNodeImgWidth + (boxShown ? 18 : 0)
            height: ui.treeViewNodeImgHeight
            Style.LayerEffect {
                target: images
                effect: Qt.resolvedUrl("effects/LowContrast.qml")
                when: node.dimmed
            }

            Image {
                id: expander
                objectName: "expander"
                visible: node.isTreeNode && node.hasChildren
                width: ui.treeViewNodeImgWidth
                height: ui.treeViewNodeImgHeight
                sourceSize: Qt.size(width, height)
                source: node.expanded ? "qrc:/images/expanded.svg" : "qrc:/images/collapsed.svg"
            }
            Image {
                id: visibleBox
                objectName: "visibleCheckBox"
                readonly property bool checkable: node.treeModel && node.treeModel.isVisibleCheckableType
                                                  ? node.treeModel.isVisibleCheckableType(node.model.type) : false
                x: node.isTreeNode ? ui.treeViewNodeImgWidth + 4 : 0
                y: (parent.height - height) / 2
                visible: images.boxShown
                width: visible ? 14 : 0
                height: 14
                sourceSize: Qt.size(14, 14)
                source: node.visibility ? "qrc:/images/visible.svg" : "qrc:/images/invisible.svg"
            }
            Image {
                id: icon
                x: parent.width - 14
                y: (parent.height - height) / 2
                width: 14
                height: 14
                sourceSize: Qt.size(14, 14)
                source: node.treeModel ? node.treeModel.getNodeImage(node.model.type, node.model.status || "") : ""
            }
        }
        Text {
            id: label
            objectName: "nodeText"
            x: node.textX
            width: node.width - ui.treeViewItemPadding - x
            height: node.height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.weight: Font.Normal
            text: node.text
            color: node.dimmed ? ui.disabledTextColor : ui.contentTextColor
        }
    }

    // Made only for a refused row: most rows have no tip.
    Loader {
        active: node.refusal !== ""
        sourceComponent: ToolTip {
            objectName: "refusalTip"
            parent: node
            visible: node.containsMouse
            delay: 500
            width: Math.min(implicitWidth, 480)
            text: node.refusal
            contentItem: Text {
                text: node.refusal
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: ui.contentTextColor
            }
        }
    }
}
