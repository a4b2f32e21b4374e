import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQml.Models
import Qt5Compat.GraphicalEffects
import vantrel

// One node of an object tree: expand image, optional visibility box, icon and
// name, and an inline rename field. Presses select; left and right clicks are
// relayed for the panes' menus and commands. It builds on the style-free
// delegate: it draws every part itself, and a view shows many rows of it.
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
    property var treeModel: treeView.model && treeView.model.sourceModel ? treeView.model.sourceModel : treeView.model
    // The model offers the role at all.
    readonly property bool hasExtDisplay: model.extdisplay !== undefined
    readonly property bool dimmed: !treeView.enabled || !visibility

    signal leftClicked()
    signal rightClicked()

    text: hasExtDisplay ? String(model.display) + String(model.extdisplay) : String(model.display)
    implicitHeight: ui.treeViewItemHeight
    implicitWidth: treeView.width > 0 ? treeView.width : 100
    indentation: ui.treeViewItemIndent
    leftMargin: ui.treeViewItemPadding
    rightMargin: 4
    spacing: 4
    topPadding: 0
    // The content starts after the indentation and the expand image.
    leftPadding: leftMargin + (isTreeNode ? depth * indentation + (indicator ? indicator.width + spacing : 0) : 0)

    function showRenameArea(item) {
        if (!renameEnabled)
            return
        renameLoader.active = true
        renameLoader.item.visible = true
        treeView.renamingDelegate = item
    }
    function hideRenameArea() {
        if (renameLoader.item)
            renameLoader.item.visible = false
        if (treeView.renamingDelegate === node)
            treeView.renamingDelegate = null
    }
    function isRenaming() { return renameLoader.item !== null && renameLoader.item.visible }
    // The node's index in the tree model behind a sort proxy.
    function sourceIndex() {
        const index = treeView.modelIndex(column, row)
        return treeView.model && treeView.model.sourceModel ? treeView.model.mapToSource(index) : index
    }
    function commitRename() {
        const name = renameLoader.item ? renameLoader.item.typed : node.text
        if (!treeView.renamingDelegate || name === node.text) {
            hideRenameArea()
            return
        }
        // Task data is checked by the name manager; other names only must not be empty.
        const verdict = model.taskid ? nameManager.isTaskDataNameValidAndInUse(name, model.taskid)
                                     : name === "" ? NameManager.Empty : NameManager.None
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

    TreeView.onReused: if (renameLoader.item) renameLoader.item.visible = false
    // A row that goes while its name is edited leaves no dangling editor behind.
    Component.onDestruction: if (treeView && treeView.renamingDelegate === node) treeView.renamingDelegate = null
    Component.onCompleted: if (treeView.autoExpanded && hasChildren) treeView.expand(row)

    background: Rectangle {
        color: node.selected ? (node.enabled ? ui.paneTextSelectedColor : "#505050") : node.color
    }

    // The parts over the background are bare items: the row's colour shows through.
    indicator: Item {
        x: node.leftMargin + node.depth * node.indentation
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: ui.treeViewNodeImgWidth
        implicitHeight: ui.treeViewNodeImgHeight
        Image {
            anchors.centerIn: parent
            visible: node.hasChildren
            source: node.expanded ? "qrc:/images/expanded.svg" : "qrc:/images/collapsed.svg"
            sourceSize: Qt.size(parent.width, parent.height)
            layer.enabled: node.dimmed
            layer.effect: BrightnessContrast { contrast: -0.5 }
        }
        MouseArea {
            objectName: "expander"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: {
                if (node.renameEnabled && node.treeView.renamingDelegate)
                    node.treeView.renamingDelegate.hideRenameArea()
            }
            onClicked: (mouse) => {
                if (mouse.modifiers !== Qt.NoModifier || !node.hasChildren)
                    return
                // The children leave the view: they leave the selection first.
                if (node.treeView.isExpanded(node.row) && typeof treeSelectionModel !== "undefined")
                    treeSelectionModel.deselectChildren(node.treeModel, node.sourceIndex())
                node.treeView.toggleExpanded(node.row)
            }
        }
    }

    contentItem: Item {
        Item {
            id: iconBlock
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: ui.treeViewNodeImgHeight
            width: ui.treeViewNodeImgWidth + (visibleBox.visible ? 18 : 0)
            CheckBox {
                id: visibleBox
                objectName: "visibleCheckBox"
                readonly property bool checkable_: node.treeModel && node.treeModel.isVisibleCheckableType
                                                   ? node.treeModel.isVisibleCheckableType(node.model.type) : false
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: node.treeView.visibleCheckBoxEnabled && checkable_
                width: visible ? 14 : 0
                checkable: checkable_
                checkState: node.visibleCheckState
                // The box has no label: the image below is all it shows.
                contentItem: Item {}
                indicator: Image {
                    x: visibleBox.leftPadding
                    y: visibleBox.topPadding + (visibleBox.height - 14) / 2
                    width: visibleBox.checkable_ ? 14 : 0
                    height: 14
                    sourceSize: Qt.size(width, height)
                    source: node.visibility ? "qrc:/images/visible.svg" : "qrc:/images/invisible.svg"
                    layer.enabled: node.dimmed
                    layer.effect: BrightnessContrast { contrast: -0.5 }
                }
                // The user's wish is the opposite of what the node shows now,
                // whatever state the box was bound to.
                onClicked: if (checkable_) vtl.invokeAction("setObjectVisible", [node.model.id, !node.visibility])
            }
            Image {
                id: icon
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                sourceSize: Qt.size(14, 14)
                source: node.treeModel ? node.treeModel.getNodeImage(node.model.type, node.model.status || "") : ""
                layer.enabled: node.dimmed
                layer.effect: BrightnessContrast { contrast: -0.5 }
            }
        }
        Text {
            id: label
            objectName: "nodeText"
            anchors.left: iconBlock.right
            anchors.leftMargin: ui.treeViewItemPadding
            anchors.right: parent.right
            anchors.rightMargin: ui.treeViewItemPadding
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            font.weight: Font.Normal
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: node.text
            enabled: node.treeView.enabled && node.visibility
            color: enabled ? ui.contentTextColor : ui.disabledTextColor
        }
        // Made the first time the node is renamed: most rows never are.
        Loader {
            id: renameLoader
            active: false
            anchors.left: iconBlock.right
            anchors.leftMargin: ui.treeViewItemPadding
            anchors.right: parent.right
            anchors.rightMargin: 3
            anchors.top: parent.top
            anchors.topMargin: 3
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
            sourceComponent: Rectangle {
                id: renameArea
                readonly property string typed: renameInput.displayText
                visible: false
                color: ui.paneControlColor
                onVisibleChanged: {
                    if (!visible)
                        return
                    renameInput.text = node.text
                    renameInput.selectAll()
                    renameInput.forceActiveFocus()
                }
                TextInput {
                    id: renameInput
                    // The UI automation finds the field by this id.
                    objectName: "renameTextInput"
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    color: ui.contentTextColor
                    selectionColor: ui.darkTextColor
                    selectedTextColor: ui.selectedTextColor
                    verticalAlignment: Text.AlignVCenter
                    selectByMouse: true
                    clip: true
                    // Return, Enter and focus loss all end editing.
                    onEditingFinished: if (renameArea.visible) node.commitRename()
                    onActiveFocusChanged: if (!activeFocus && renameArea.visible) node.commitRename()
                }
            }
        }
    }

    MouseArea {
        id: rowArea
        anchors.fill: parent
        z: 10
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        propagateComposedEvents: true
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
                // The visibility box and the expand image beneath take the press too.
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
