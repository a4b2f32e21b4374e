import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQml.Models
import Flat as Style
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
    property var treeModel: treeView.model && treeView.model.sourceModel ? treeView.model.sourceModel : treeView.model
    // The model offers the role at all.
    readonly property bool hasExtDisplay: model.extdisplay !== undefined
    // Why the row's object was not loaded; such a row is greyed, the reason its tip.
    readonly property string refusal: model.refusal === undefined || model.refusal === null ? "" : model.refusal
    readonly property bool dimmed: !treeView.enabled || !visibility || refusal !== ""
    // The colour the expand image and the content show: the background's.
    readonly property color rowColor: background && background.color !== undefined ? background.color : color
    // Where the name and the rename field start, in the content.
    readonly property real textX: iconBlock.width + ui.treeViewItemPadding
    // The view's rename field while it edits this row.
    readonly property Item renameArea: treeView.renameEditor && treeView.renameEditor.node === node
                                       ? treeView.renameEditor : null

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

    Component.onCompleted: if (treeView.autoExpanded && hasChildren) treeView.expand(row)

    background: Rectangle {
        color: node.selected ? (node.enabled ? ui.paneTextSelectedColor : "#505050") : node.color
    }

    indicator: Rectangle {
        x: node.leftMargin + node.depth * node.indentation
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: ui.treeViewNodeImgWidth
        implicitHeight: ui.treeViewNodeImgHeight
        color: node.rowColor
        Image {
            id: expandImage
            anchors.centerIn: parent
            // A leaf has nothing to open.
            visible: node.hasChildren
            width: parent.width
            height: parent.height
            sourceSize: Qt.size(width, height)
            source: node.expanded ? "qrc:/images/expanded.svg" : "qrc:/images/collapsed.svg"
            Style.LayerEffect {
                target: expandImage
                effect: Qt.resolvedUrl("effects/LowContrast.qml")
                when: node.dimmed
            }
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
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: ui.treeViewNodeImgHeight
            width: ui.treeViewNodeImgWidth + (visibleBox.visible ? 18 : 0)
            color: parent.color
            CheckBox {
                id: visibleBox
                objectName: "visibleCheckBox"
                readonly property bool eyeCheckable: node.treeModel && node.treeModel.isVisibleCheckableType
                                                     ? node.treeModel.isVisibleCheckableType(node.model.type) : false
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: node.treeView.visibleCheckBoxEnabled && eyeCheckable
                width: visible ? 14 : 0
                checkable: eyeCheckable
                checkState: node.visibleCheckState
                // The box has no label: the image is all it shows.
                contentItem: Item {}
                indicator: Image {
                    id: eye
                    x: visibleBox.leftPadding
                    y: visibleBox.topPadding + (visibleBox.height - 14) / 2
                    width: visibleBox.eyeCheckable ? 14 : 0
                    height: 14
                    sourceSize: Qt.size(width, height)
                    source: node.visibility ? "qrc:/images/visible.svg" : "qrc:/images/invisible.svg"
                    Style.LayerEffect {
                        target: eye
                        effect: Qt.resolvedUrl("effects/LowContrast.qml")
                        when: node.dimmed
                    }
                }
                // Only a click sends: a change of the bound state (trees
                // switched, rows rebuilt) must not.
                onClicked: if (eyeCheckable) vtl.invokeAction("setObjectVisible", [node.model.id, checked])
            }
            Image {
                id: icon
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                sourceSize: Qt.size(14, 14)
                source: node.treeModel ? node.treeModel.getNodeImage(node.model.type, node.model.status || "") : ""
                Style.LayerEffect {
                    target: icon
                    effect: Qt.resolvedUrl("effects/LowContrast.qml")
                    when: node.dimmed
                }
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
            enabled: node.treeView.enabled && node.visibility && node.refusal === ""
            color: enabled ? ui.contentTextColor : ui.disabledTextColor
        }
        // The rename field is the view's one field, moved here while this row
        // is renamed (TTreeView.renameField).
    }

    MouseArea {
        id: rowArea
        anchors.fill: parent
        z: 10
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        propagateComposedEvents: true
        hoverEnabled: node.refusal !== ""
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

    // Made only for a refused row: most rows have no tip.
    Loader {
        active: node.refusal !== ""
        sourceComponent: ToolTip {
            objectName: "refusalTip"
            parent: node
            visible: rowArea.containsMouse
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
