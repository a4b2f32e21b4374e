import QtQuick
import QtQuick.Templates as T
import QtQml.Models
import vantrel

// One node of an object tree: expand image, optional visibility box, icon and
// name, and an inline rename field. Presses select; left and right clicks are
// relayed for the panes' menus and commands. It builds on the style-free
// delegate and draws every part itself; the expand image and the content
// take the background's colour, so a pane that replaces the background
// recolours the whole row.
T.TreeViewDelegate {
    id: node

    // The view fills these in.
    required property int row
    required property int column
    required property var model

    property bool visibility: model.visibility === undefined ? true : model.visibility
    property var visibleCheckState: model.checkstate === undefined ? Qt.Checked : model.checkstate
    property string color: ui.paneBgColor
    property bool renameEnabled: true
    property alias imgSource: icon.source
    property alias sourceImg: icon.source
    // The view has found it once for all its rows; another view is asked here.
    property var treeModel: treeView.treeModel !== undefined ? treeView.treeModel
                            : treeView.model && treeView.model.sourceModel ? treeView.model.sourceModel : treeView.model
    // The model offers the role at all.
    readonly property bool hasExtDisplay: model.extdisplay !== undefined
    // Why the row's object was not loaded; such a row is greyed, the reason its tip.
    readonly property string refusal: model.refusal === undefined || model.refusal === null ? "" : model.refusal
    readonly property bool dimmed: !treeView.enabled || !visibility || refusal !== ""
    // The row's images have had a layer: from then on each change of
    // `dimmed` switches it. Rows never dimmed get none.
    property bool layered: false
    // The visibility box is made the first time it shows (most trees show
    // none, and most rows of a path are of types without one); a reused row
    // keeps it, hidden while the node it shows has none.
    readonly property bool eyeShown: treeView.visibleCheckBoxEnabled && !!treeModel && !!treeModel.isVisibleCheckableType
                                     && treeModel.isVisibleCheckableType(model.type)
    // The colour the expand image and the content show: the background's.
    readonly property color rowColor: background && background.color !== undefined ? background.color : color
    // Where the name and the rename field start, in the content.
    readonly property real textX: iconBlock.width + ui.treeViewItemPadding
    // The view's rename field while it edits this row.
    readonly property Item renameArea: treeView.renameEditor && treeView.renameEditor.node === node
                                       ? treeView.renameEditor : null

    property Item visibleBox: null
    onEyeShownChanged: makeVisibleBox()
    function makeVisibleBox() {
        if (eyeShown && !visibleBox && treeView.visibleBoxComponent)
            visibleBox = treeView.visibleBoxComponent.createObject(iconBlock, { node: node })
    }
    // The tip of a refused row, made when the pointer first rests on it.
    property QtObject refusalTip: null

    signal leftClicked()
    signal rightClicked()

    text: hasExtDisplay ? String(model.display) + String(model.extdisplay) : String(model.display)
    implicitHeight: ui.treeViewItemHeight
    implicitWidth: treeView.width > 0 ? treeView.width : 100
    indentation: ui.treeViewItemIndent
    leftMargin: ui.treeViewItemPadding
    spacing: 4
    topPadding: 0
    // The content starts after the indentation and the expand image.
    leftPadding: leftMargin + (isTreeNode ? depth * indentation + (indicator ? indicator.width + spacing : 0) : 0)

    function showRenameArea(item) {
        if (!renameEnabled)
            return
        const area = treeView.renameEditor
        if (!area)
            return
        // Another row's edit ends unsent, as when that row is clicked away.
        area.visible = false
        area.node = node
        area.parent = contentItem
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

    // Dims the row's images through a layer whose effect is made the first
    // time the row is dimmed: the effects' module and Qt's shader compiler
    // load only then, and most rows never touch a layer.
    function dimImages() {
        if (!dimmed && !layered)
            return
        layered = true
        dimImage(expandImage)
        dimImage(visibleBox ? visibleBox.indicator : null)
        dimImage(icon)
    }
    function dimImage(image) {
        if (!image)
            return
        if (dimmed && !image.layer.effect)
            image.layer.effect = Qt.createComponent(Qt.resolvedUrl("effects/LowContrast.qml"),
                                                    Component.PreferSynchronous, image)
        image.layer.enabled = dimmed
    }
    onDimmedChanged: dimImages()

    Component.onCompleted: {
        makeVisibleBox()
        dimImages()
        if (treeView.autoExpanded && hasChildren)
            treeView.expand(row)
    }

    background: Rectangle {
        color: node.selected ? (node.enabled ? ui.paneTextSelectedColor : "#505050") : node.color
    }

    indicator: Rectangle {
        x: node.leftMargin + node.depth * node.indentation
        // Placed by coordinates, not anchors: a row makes no anchor objects.
        y: (node.height - height) / 2
        implicitWidth: ui.treeViewNodeImgWidth
        implicitHeight: ui.treeViewNodeImgHeight
        color: node.rowColor
        Image {
            id: expandImage
            width: parent.width
            height: parent.height
            // A leaf has nothing to open.
            visible: node.hasChildren
            sourceSize: Qt.size(width, height)
            source: node.expanded ? "qrc:/images/expanded.svg" : "qrc:/images/collapsed.svg"
        }
        MouseArea {
            objectName: "expander"
            width: parent.width
            height: parent.height
            acceptedButtons: Qt.LeftButton
            onPressed: {
                if (node.renameEnabled && node.treeView.renamingDelegate)
                    node.treeView.renamingDelegate.hideRenameArea()
            }
            onClicked: (mouse) => {
                if (mouse.modifiers !== Qt.NoModifier)
                    return
                // The children leave the view: they leave the selection first.
                if (node.treeView.isExpanded(node.row) && typeof treeSelectionModel !== "undefined")
                    treeSelectionModel.deselectChildren(node.treeModel, node.sourceIndex())
                node.treeView.toggleExpanded(node.row)
            }
        }
    }

    contentItem: Rectangle {
        color: node.rowColor
        Rectangle {
            id: iconBlock
            y: (parent.height - height) / 2
            height: ui.treeViewNodeImgHeight
            width: ui.treeViewNodeImgWidth + (node.eyeShown ? 18 : 0)
            color: node.rowColor
            Image {
                id: icon
                x: parent.width - 14
                y: (parent.height - 14) / 2
                width: 14
                height: 14
                sourceSize.width: 14
                sourceSize.height: 14
                source: node.treeModel ? node.treeModel.getNodeImage(node.model.type, node.model.status || "") : ""
            }
        }
        Text {
            id: label
            objectName: "nodeText"
            x: node.textX
            width: parent.width - x - ui.treeViewItemPadding
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            font.weight: Font.Normal
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: node.text
            enabled: node.treeView.enabled && node.visibility && node.refusal === ""
            color: enabled ? ui.contentTextColor : ui.disabledTextColor
        }
        // The rename field is the view's one field, moved here while this row
        // is renamed (TTreeView.renameField).
    }

    MouseArea {
        id: rowArea
        width: node.width
        height: node.height
        z: 10
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        propagateComposedEvents: true
        hoverEnabled: node.refusal !== ""
        onContainsMouseChanged: {
            if (containsMouse && !node.refusalTip && node.treeView.refusalTipComponent)
                node.refusalTip = node.treeView.refusalTipComponent.createObject(node, { node: node, area: rowArea })
        }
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
                // The visibility box and the expand image beneath take the press.
                const onIndicator = node.indicator && node.indicator.contains(mapToItem(node.indicator, mouse.x, mouse.y))
                if (left && (view.visibleCheckBoxEnabled || onIndicator))
                    mouse.accepted = false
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
            if (mouse.button === Qt.LeftButton)
                node.leftClicked()
            else
                node.rightClicked()
        }
    }
}
