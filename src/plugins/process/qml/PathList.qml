import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Path List" box of the edge operation panes: the generated paths with
// their numbers, the list's own undo and redo, reversing and reordering, and
// a context menu per path. Picking and editing in the 3D view go through the
// same model.
FoldLayout {
    id: box
    objectName: "pathList"

    property PathListModel model: null
    readonly property bool reordering: model !== null && model.regionReorderMode
    readonly property int count: model !== null ? model.pathCount : 0
    // The model's selected row, as it last told.
    property int selectedRow: -1
    // The 3D view, which the view registers as "ogreitem".
    readonly property var viewItem: typeof ogreitem !== "undefined" ? ogreitem : null

    title: qsTr("Path List")
    fillHeight: true

    Connections {
        target: box.model
        function onOpenPathMenu() {
            const component = Qt.createComponent("qrc:/process/PathEditMenu.qml")
            if (component.status !== Component.Ready)
                return
            // Over the 3D view where there is one, else over the list.
            const menu = component.createObject(box.viewItem ? box.viewItem : box, { "menuModel": box.model })
            menu.closed.connect(() => menu.destroy())
            menu.popup()
        }
        function onSetCurrentIndex(index) {
            box.selectedRow = index
            list.currentIndex = index
        }
    }

    // The value of the handle under the mouse or in use, over the 3D view:
    // editable at rest, read-only while it is being dragged.
    Rectangle {
        parent: box.viewItem ? box.viewItem : box
        visible: box.model !== null && box.model.handleInfoVisible
        color: "#0066CC"
        radius: 4
        x: valueText.x - 6
        y: valueText.y - 4
        width: valueText.width + 12
        height: valueText.height + 8
        z: 100
    }
    TextInput {
        id: valueText
        objectName: "handleValueInput"
        parent: box.viewItem ? box.viewItem : box
        z: 101
        readonly property bool shown: box.model !== null && box.model.handleInfoVisible
        visible: shown && !box.model.isHandleEditingValue
        x: (box.model ? box.model.handlePos.x : 0) - width / 2
        y: (box.model ? box.model.handlePos.y : 0) + 100
        font.pointSize: 36
        color: "white"
        cursorVisible: false
        selectionColor: "#0066CC"
        text: box.model ? box.model.handleValue.toFixed(2) : ""
        validator: DoubleValidator { decimals: 2; notation: DoubleValidator.StandardNotation }
        onAccepted: {
            const value = Number(text)
            if (!isNaN(value))
                box.model.handleValue = value
        }
        onVisibleChanged: if (visible) { forceActiveFocus(); Qt.callLater(selectAll) }
    }
    Text {
        parent: valueText.parent
        z: 101
        visible: valueText.shown && box.model.isHandleEditingValue
        x: valueText.x
        y: valueText.y
        font.pointSize: 36
        color: "white"
        text: valueText.text
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        spacing: 2

        EditPaneText {
            objectName: "pathNumberText"
            Layout.fillWidth: true
            text: qsTr("Path Number") + ": " + box.count
        }
        IconButton {
            objectName: "undoPathOperation"
            width: 24; height: 24
            source: "qrc:/process/undo_path.svg"
            tips: qsTr("Undo Path Operation")
            enabled: box.model !== null && box.model.canUndoPathList
            onClicked: box.model.undoPathList()
        }
        IconButton {
            objectName: "redoPathOperation"
            width: 24; height: 24
            source: "qrc:/process/redo_path.svg"
            tips: qsTr("Redo Path Operation")
            enabled: box.model !== null && box.model.canRedoPathList
            onClicked: box.model.redoPathList()
        }
        IconButton {
            objectName: "reverseAllPaths"
            width: 24; height: 24
            source: "qrc:/process/reverse_paths.svg"
            tips: qsTr("Reverse All Paths Direction")
            enabled: box.count > 0 && !box.reordering
            onClicked: box.model.reverseAllPaths()
        }
        IconButton {
            objectName: "reversePathsOrder"
            width: 24; height: 24
            source: "qrc:/process/reverse_order.svg"
            tips: qsTr("Reverse Paths Order")
            enabled: box.count > 1 && !box.reordering
            onClicked: box.model.reverseOrder()
        }
        IconButton {
            objectName: "regionReorder"
            width: 24; height: 24
            source: "qrc:/process/region_reorder.svg"
            tips: qsTr("Select Region in 3D and Reorder Paths")
            bgcolor: box.reordering ? ui.selectionColor : "#474747"
            enabled: box.count > 0
            onClicked: {
                if (!box.reordering && typeof geometryToolsModel !== "undefined")
                    geometryToolsModel.selectMode = GeometrySelect.Edge
                box.model.regionReorderMode = !box.reordering
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        Layout.preferredHeight: Math.max(5 * ui.paneSingleLineControlHeight, list.contentHeight + 2)
        color: ui.paneControlColor
        border.color: ui.borderColor

        MouseArea {
            anchors.fill: parent
            onClicked: if (box.model) box.model.clearSelection()
        }
        ListView {
            id: list
            objectName: "pathListView"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            model: box.model
            currentIndex: -1
            // A new model would make its first row current.
            onCountChanged: currentIndex = box.selectedRow
            onCurrentIndexChanged: {
                if (currentIndex >= 0 && !box.reordering && typeof geometryToolsModel !== "undefined")
                    geometryToolsModel.selectMode = GeometrySelect.Edge
            }
            delegate: Rectangle {
                id: row
                objectName: "pathRow_" + index
                required property int index
                required property string display
                required property int regionSeq
                width: list.width
                height: ui.paneSingleLineControlHeight
                color: !box.reordering && ListView.isCurrentItem ? ui.selectionColor
                     : box.reordering && regionSeq > 0 ? Qt.rgba(1, 0.53, 0, 0.12) : "transparent"
                Text {
                    width: 16
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    visible: box.reordering && row.regionSeq > 0
                    text: row.regionSeq
                    color: "#FF8800"
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: box.reordering ? 26 : 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.display
                    textFormat: Text.PlainText
                    color: ui.contentTextColor
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: mouse => {
                        if (box.reordering)
                            return
                        const current = box.selectedRow
                        box.model.selectPathItem(row.index)
                        if (mouse.button !== Qt.RightButton)
                            return
                        if (current < 0 || current === row.index) {
                            currentRowMenu.row = row.index
                            currentRowMenu.popup()
                        } else {
                            otherRowMenu.row = row.index
                            otherRowMenu.current = current
                            otherRowMenu.popup()
                        }
                    }
                }
            }
        }
    }

    component SortMenu: TMenu {
        id: sortMenu
        property int row: -1
        title: qsTr("Sort")
        MenuItem {
            text: qsTr("Sort by distance")
            enabled: box.count > 1 && !box.reordering
            onTriggered: box.model.sortPathsWithFirst(sortMenu.row)
        }
        MenuItem {
            text: qsTr("Sort by region")
            enabled: box.count > 1 && !box.reordering
            onTriggered: box.model.sortPathsByRegion(sortMenu.row)
        }
    }

    // The menu of the current row.
    TMenu {
        id: currentRowMenu
        objectName: "currentPathMenu"
        property int row: -1
        SortMenu { row: currentRowMenu.row }
        MenuItem {
            text: qsTr("Move Up")
            icon.source: "qrc:/process/move_up_path.svg"
            enabled: currentRowMenu.row > 0
            onTriggered: box.model.moveUpPath(currentRowMenu.row)
        }
        MenuItem {
            text: qsTr("Move Down")
            icon.source: "qrc:/process/move_down_path.svg"
            enabled: currentRowMenu.row + 1 < box.count
            onTriggered: box.model.moveDownPath(currentRowMenu.row)
        }
        MenuItem {
            text: qsTr("Reverse Path Direction")
            onTriggered: box.model.reversePath(currentRowMenu.row)
        }
        MenuItem {
            text: qsTr("Delete Path")
            onTriggered: box.model.removePath(currentRowMenu.row)
        }
    }

    // The menu of another row while one is current.
    TMenu {
        id: otherRowMenu
        objectName: "otherPathMenu"
        property int row: -1
        property int current: -1
        SortMenu { row: otherRowMenu.row }
        MenuItem {
            text: qsTr("Move Selected Path After This One")
            icon.source: "qrc:/process/moveto_path.svg"
            onTriggered: box.model.moveToPath(otherRowMenu.current, otherRowMenu.row)
        }
    }
}
