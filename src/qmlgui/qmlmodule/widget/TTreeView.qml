import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQml.Models
import vantrel
import vantrel.internal

// The object tree of the panes: its own selection model, node delegates that
// decide what a press selects, Delete/Up/Down keys, and the model's requests
// to show and select a node chosen elsewhere.
TTreeViewBase {
    id: view

    property bool autoExpanded: false
    property bool isActive: false
    property bool selectExpandedItem: true
    property bool multiEnabled: true
    // The row whose name is edited; null again when that row goes.
    property var renamingDelegate: null
    property bool visibleCheckBoxEnabled: false
    // The tree model behind a sort proxy, else the view's model.
    readonly property var treeModel: model && model.sourceModel ? model.sourceModel : (model ? model : null)
    readonly property var deleteAction: deleteObject

    keyNavigationEnabled: false
    pointerNavigationEnabled: false
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    selectionModel: ItemSelectionModel {}
    delegate: TTreeViewDelegate {}
    // Shared by the rows: the one rename field, made before any rename and
    // moved to the row being renamed (so the UI automation finds it as soon
    // as a rename starts).
    readonly property Component renameField: Component {
        Rectangle {
            id: renameArea
            property Item node: null
            readonly property string typed: renameTextInput.displayText
            // In the row's content, beside its icon block.
            x: node ? node.textX : 0
            y: 3
            width: node ? node.contentItem.width - 3 - x : 0
            height: node ? node.contentItem.height - 6 : 0
            visible: false
            color: ui.paneControlColor
            onVisibleChanged: {
                if (!visible || !node)
                    return
                renameTextInput.text = node.text
                renameTextInput.forceActiveFocus()
            }
            // A reused row shows another node: its edit ends unsent.
            Connections {
                target: renameArea.node
                function onRowChanged() { if (renameArea.node) renameArea.node.hideRenameArea() }
            }
            TextInput {
                id: renameTextInput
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
                onEditingFinished: if (renameArea.visible && renameArea.node) renameArea.node.commitRename()
                onActiveFocusChanged: if (!activeFocus && renameArea.visible && renameArea.node) renameArea.node.commitRename()
            }
        }
    }

    // Shared by the rows, made by a row the first time it needs one: the
    // visibility box, and the tip that gives the reason of a refused row.
    readonly property Component visibleBoxComponent: Component {
        // The style-free box: the row draws all it shows, and a styled one
        // made for each row of a tree costs more than the rest of the row.
        T.CheckBox {
            id: visibleBox
            required property Item node
            objectName: "visibleCheckBox"
            y: (parent.height - height) / 2
            visible: node.eyeShown
            width: visible ? 14 : 0
            height: 14
            checkState: node.visibleCheckState
            indicator: Image {
                id: eye
                x: visibleBox.leftPadding
                y: visibleBox.topPadding + (visibleBox.height - 14) / 2
                width: 14
                height: 14
                sourceSize.width: 14
                sourceSize.height: 14
                source: visibleBox.node.visibility ? "qrc:/images/visible.svg" : "qrc:/images/invisible.svg"
                Component.onCompleted: if (visibleBox.node.layered) visibleBox.node.dimImage(eye)
            }
            // Only a click sends: a change of the bound state (trees
            // switched, rows rebuilt) must not.
            onClicked: vtl.invokeAction("setObjectVisible", [node.model.id, checked])
        }
    }
    readonly property Component refusalTipComponent: Component {
        ToolTip {
            required property Item node
            required property Item area
            objectName: "refusalTip"
            parent: node
            visible: area.containsMouse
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

    property Item renameEditor: null
    // Made anew each time the view is shown: the automation takes the field
    // registered last, which is then the one of the tree in front.
    function freshRenameEditor() {
        if (renameEditor && renameEditor.visible)
            return
        if (renameEditor)
            renameEditor.destroy()
        renameEditor = renameField.createObject(view)
    }
    Component.onCompleted: if (visible) freshRenameEditor()
    onVisibleChanged: if (visible) freshRenameEditor()

    // Scrolls a node of the view's model to the middle of the view.
    function centreOn(index) {
        const row = rowAtIndex(index)
        if (row >= 0)
            positionViewAtRow(row, TableView.AlignVCenter)
    }

    Connections {
        target: view.treeModel
        ignoreUnknownSignals: true
        function onExpandTreeNode(index) {
            if (!view.isActive)
                return
            view.expandToIndex(index)
            if (view.selectExpandedItem) {
                treeSelectionModel.setSourceModel(view.treeModel)
                view.selectionModel.select(index, ItemSelectionModel.ClearAndSelect)
            }
        }
    }
    Connections {
        target: typeof signalBridge !== "undefined" ? signalBridge : null
        ignoreUnknownSignals: true
        function onJumpToSelectedNode() { view.centreOn(view.selectionModel.currentIndex) }
        function onQuitRenaming() {
            if (view.renamingDelegate)
                view.renamingDelegate.hideRenameArea()
        }
    }
    DeleteObjectAction {
        id: deleteObject
    }

    // Moves a single selection to the row `row`.
    function moveTo(row) {
        const index = modelIndex(currentColumn, row)
        selectionModel.select(index, ItemSelectionModel.ClearAndSelect)
        selectionModel.setCurrentIndex(index, ItemSelectionModel.NoUpdate)
    }

    Keys.onPressed: (event) => {
        event.accepted = false
        const hub = treeSelectionModel
        switch (event.key) {
        case Qt.Key_Delete:
            if (!hub.hasSelection())
                return
            if (hub.hasSingleSelection()) {
                deleteObject.objectId = hub.getSelectedId()
                deleteObject.objectIds = []
                deleteObject.objectType = hub.getSelectedType()
            } else if (hub.hasSingleType() || hub.hasOnlyInstructions()) {
                // The selection names the objects; an id left from an earlier
                // single delete must not take part. The kinds deleted by id
                // (robots, action instructions) take the selected ids.
                deleteObject.objectId = 0
                deleteObject.objectIds = hub.getSelectedIds()
                deleteObject.objectType = hub.getSelectedType()
            } else {
                return
            }
            deleteObject.trigger()
            break
        case Qt.Key_Up:
            if (hub.selection.count === 1 && currentRow > 0)
                moveTo(currentRow - 1)
            break
        case Qt.Key_Down:
            if (hub.selection.count === 1 && currentRow >= 0 && currentRow < rows - 1)
                moveTo(currentRow + 1)
            break
        }
    }
}
