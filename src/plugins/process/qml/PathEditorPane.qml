import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Path Editor" panel: the instructions of the operations put into the
// editor, planned and played back on the task's robot controller.
Rectangle {
    id: pane
    objectName: "pathEditorPane"
    color: ui.panelColor

    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    readonly property var table: editor ? editor.tableModel : null
    readonly property var selection: table ? table.selectionModel : null
    readonly property bool moving: editor !== null && editor.inMotion
    // Bumped on every selection change, so row bindings re-read the selection.
    property int selectionRevision: 0
    // Bumped when the table is reset with other columns.
    property int headerRevision: 0
    // Bumped on every change of the table's rows: a delegate that keeps its
    // row number may show another object after rows went and came, so its
    // indexes are taken again.
    property int rowsRevision: 0
    // After the view's own handlers took the change in.
    function rowsChanged() { Qt.callLater(function() { pane.rowsRevision++ }) }

    Connections {
        target: pane.selection
        function onSelectionChanged() { pane.selectionRevision++ }
    }

    // The seek bar, just above the panel while a plan exists.
    Popup {
        id: seekBarPopup
        objectName: "seekBarPopup"
        parent: pane
        x: 0
        y: -height - 5 - 30
        width: pane.width
        height: 32
        padding: 0
        closePolicy: Popup.NoAutoClose
        visible: pane.editor !== null && pane.editor.planned && pane.visible
                 && (typeof titleBar === "undefined" || titleBar.toolgroupIndex !== 0)
        background: null
        SeekBar {
            anchors.fill: parent
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "pathEditorTools"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            Layout.leftMargin: 6
            spacing: 4

            IconButton {
                objectName: "planButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/calculate.svg"
                tips: qsTr("Plan instructions to enable simulation")
                enabled: pane.table !== null && !pane.table.empty && !pane.moving
                onClicked: pane.editor.calculate()
            }
            IconButton {
                objectName: "addPathButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/add_to_editor.svg"
                tips: qsTr("Add Path to Editor")
                enabled: pane.table !== null && pane.table.addable && !pane.moving
                onClicked: {
                    pane.table.addOperation()
                    pane.editor.calculate()
                }
            }
            IconButton {
                objectName: "removePathButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/remove_from_editor.svg"
                tips: qsTr("Remove Item from Editor")
                enabled: pane.selection !== null && pane.selection.areAllTopLevel && !pane.moving
                onClicked: pane.table.removeOperation()
            }
            IconButton {
                objectName: "moveUpButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/editor_move_up.svg"
                tips: qsTr("Move Up")
                enabled: pane.selection !== null && pane.selection.isSingle && !pane.selection.hasFirstRow
                         && !pane.selection.areAllTopLevel
                onClicked: pane.table.moveUp()
            }
            IconButton {
                objectName: "moveDownButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/editor_move_down.svg"
                tips: qsTr("Move Down")
                enabled: pane.selection !== null && pane.selection.isSingle && !pane.selection.hasLastRow
                         && !pane.selection.areAllTopLevel
                onClicked: pane.table.moveDown()
            }
            IconButton {
                objectName: "moveToTopButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/editor_move_to_top.svg"
                tips: qsTr("Move To Top")
                enabled: pane.selection !== null && pane.selection.isSingle && !pane.selection.hasFirstRow
                         && !pane.selection.areAllTopLevel
                onClicked: pane.table.moveToTop()
            }
            IconButton {
                objectName: "moveToBottomButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/editor_move_to_bottom.svg"
                tips: qsTr("Move To Bottom")
                enabled: pane.selection !== null && pane.selection.isSingle && !pane.selection.hasLastRow
                         && !pane.selection.areAllTopLevel
                onClicked: pane.table.moveToBottom()
            }
            IconButton {
                objectName: "customizeColumnsButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/customize_columns.svg"
                tips: qsTr("Customize Columns")
                onClicked: signalAssistant.openActionDialog1("qrc:/process/CustomizePEColumnsPane.qml", [])
            }
            Item { implicitWidth: 12 }
            Image {
                source: "qrc:/images/speeddash.svg"
                sourceSize.width: 16; sourceSize.height: 16
            }
            Slider {
                id: speedSlider
                objectName: "speedSlider"
                implicitWidth: 200
                from: 0; to: 1
                // Position p: 0.1 * 10^(2p) up to 1.0, then 15^(2(p - 0.5)).
                function speedAt(p) { return p <= 0.5 ? 0.1 * Math.pow(10, 2 * p) : Math.pow(15, 2 * (p - 0.5)) }
                function positionOf(speed) {
                    return speed <= 1.0 ? Math.log10(speed / 0.1) / 2 : 0.5 + Math.log(speed) / (2 * Math.log(15))
                }
                value: pane.editor ? positionOf(pane.editor.speedFactor) : 0.5
                onMoved: pane.editor.speedFactor = speedAt(value)
            }
            TextField {
                objectName: "speedText"
                implicitWidth: 56
                readOnly: true
                text: pane.editor ? Math.round(pane.editor.speedFactor * 100) + "%" : ""
                ToolTip.text: qsTr("Current Speed Percentage")
                ToolTip.visible: hovered
            }
            IconButton {
                objectName: "resetSpeedButton"
                implicitWidth: 24; implicitHeight: 24
                source: "qrc:/images/reset.svg"
                tips: qsTr("Reset Speed to 100%")
                onClicked: pane.editor.speedFactor = 1.0
            }
            TSpinBox {
                objectName: "timeIntervalSpin"
                Layout.preferredWidth: 80
                from: 0.01; to: 1; step: 0.01; decimals: 2; value: 0.02
                tipText: qsTr("Simulation Time Interval (0.01 - 1.00) sec")
            }
            TextField {
                objectName: "currentTargetText"
                implicitWidth: 48
                readOnly: true
                text: pane.editor ? pane.editor.seekBarModel.currentTarget : ""
                ToolTip.text: qsTr("Current Target")
                ToolTip.visible: hovered
            }
            Item { Layout.fillWidth: true }
        }

        // The header row.
        Row {
            objectName: "pathEditorHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 24
            Repeater {
                model: {
                    pane.headerRevision
                    return pane.table ? [qsTr("Operations")].concat(pane.table.headerList) : []
                }
                Rectangle {
                    required property string modelData
                    width: (tree.width - 1) / Math.max(1, tree.columns)
                    height: 24
                    color: ui.tableHeaderColor
                    border.color: ui.separatorLineColor
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        text: parent.modelData
                        color: ui.contentTextColor
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            MouseArea {
                anchors.fill: parent
                onClicked: if (pane.table) pane.table.clearSelection()
            }
            TreeView {
                id: tree
                objectName: "pathEditorTree"
                anchors.fill: parent
                model: pane.table
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                columnWidthProvider: function(column) { return (tree.width - 1) / Math.max(1, tree.columns) }
                onWidthChanged: forceLayout()
                // Expanding and collapsing change the view's rows, not the table's.
                onRowsChanged: pane.rowsChanged()
                function expandAll() {
                    expandRecursively()
                    pane.rowsChanged()
                }
                delegate: Item {
                    id: cell
                    required property TreeView treeView
                    required property bool isTreeNode
                    required property bool expanded
                    required property bool hasChildren
                    required property int depth
                    required property int row
                    required property int column
                    required property var display
                    required property var columnType
                    required property var readonly
                    required property var imageSource
                    required property var value
                    readonly property var modelIndex: { pane.rowsRevision; return treeView.modelIndex(column, row) }
                    readonly property var rowIndex: { pane.rowsRevision; return treeView.modelIndex(0, row) }
                    readonly property int objectId: {
                        pane.selectionRevision
                        // An index whose row just went reads as nothing.
                        const id = rowIndex && pane.table ? pane.table.data(rowIndex, 261) : 0
                        return id === undefined ? 0 : id
                    }
                    readonly property bool selected: {
                        pane.selectionRevision
                        return pane.selection !== null && rowIndex !== undefined
                               && pane.selection.isRowSelected(rowIndex.row, rowIndex.parent)
                    }
                    readonly property bool lastRow: row === treeView.rows - 1
                    readonly property bool lastColumn: column === treeView.columns - 1
                    implicitWidth: (tree.width - 1) / Math.max(1, tree.columns)
                    implicitHeight: 26

                    Loader {
                        id: content
                        anchors.fill: parent
                        source: {
                            switch (Number(cell.columnType)) {
                            case PathColumn.PathAndLocations: return "qrc:/process/PETreeViewDelegate.qml"
                            case PathColumn.Motion: return "qrc:/process/InstructionTypeDelegate.qml"
                            case PathColumn.Zone: return "qrc:/process/ZoneCellDelegate.qml"
                            case PathColumn.Speed: return "qrc:/process/SpeedCellDelegate.qml"
                            case PathColumn.Tool: return "qrc:/process/ToolCellDelegate.qml"
                            default: return "qrc:/process/CellWithBoxDelegate.qml"
                            }
                        }
                        onLoaded: item.cell = cell
                    }
                }
                Connections {
                    target: pane.table
                    function onModelReset() {
                        pane.headerRevision++
                        pane.rowsChanged()
                        Qt.callLater(tree.expandAll)
                    }
                    function onRowsInserted() {
                        pane.rowsChanged()
                        Qt.callLater(tree.expandAll)
                    }
                    function onRowsRemoved() { pane.rowsChanged() }
                    function onRowsMoved() { pane.rowsChanged() }
                }
            }
        }
    }
}
