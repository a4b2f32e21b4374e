import QtQuick
import QtQuick.Controls
import vantrel

// The results of a configuration calculation: the operation tree with a
// status dot per target, and the selected target's ConfData and joints.
FoldLayout {
    id: results
    objectName: "configurationResults"

    property var treeModel: null
    property var paneModel: null
    property string targetName: ""
    property string confDataText: ""
    property string jointValueText: ""
    property int treeHeight: 350
    property int treeWidth: 300

    title: qsTr("Configuration Results")

    component Dot: Rectangle {
        width: 10
        height: 10
        radius: 5
        border.color: "#808080"
    }

    Row {
        objectName: "statusLegend"
        spacing: 12
        height: 24
        EditPaneText { text: qsTr("Target Status"); anchors.verticalCenter: parent.verticalCenter }
        Repeater {
            model: [{"color": "white", "text": qsTr("Not Calculated")}, {"color": "springgreen", "text": qsTr("OK")},
                    {"color": "yellow", "text": qsTr("NoConf")}, {"color": "red", "text": qsTr("Unreachable")}]
            Row {
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                Dot { color: modelData.color; anchors.verticalCenter: parent.verticalCenter }
                EditPaneText { text: modelData.text }
            }
        }
    }

    Item {
        width: results.width
        height: results.treeHeight

        TreeView {
            id: tree
            objectName: "resultTree"
            width: results.treeWidth
            height: parent.height
            clip: true
            model: results.treeModel
            ScrollBar.vertical: ScrollBar {}
            selectionModel: ItemSelectionModel {}
            delegate: OpTreeDelegate {
                paneModel: results.paneModel
                onWidthNeeded: (needed) => results.treeWidth = Math.max(results.treeWidth, Math.min(needed, results.width - 100))
            }
            Connections {
                target: results.treeModel
                function onModelReset() { Qt.callLater(tree.expandRecursively) }
                function onSelectedRowChanged() {
                    if (results.treeModel.selectedRow < 0)
                        return
                    tree.expandRecursively()
                    tree.forceLayout()
                    tree.selectionModel.setCurrentIndex(tree.modelIndex(0, results.treeModel.selectedRow),
                                                        ItemSelectionModel.ClearAndSelect | ItemSelectionModel.Rows)
                    tree.positionViewAtRow(results.treeModel.selectedRow, TableView.AlignVCenter)
                }
            }
            Component.onCompleted: Qt.callLater(expandRecursively)
        }

        Rectangle {
            id: splitter
            x: tree.width
            width: 4
            onXChanged: if (splitterDrag.drag.active) results.treeWidth = x
            height: parent.height
            color: "#3C3C3C"
            MouseArea {
                id: splitterDrag
                anchors.fill: parent
                cursorShape: Qt.SplitHCursor
                drag.target: splitter
                drag.axis: Drag.XAxis
                drag.minimumX: 100
                drag.maximumX: results.width - 100
                // Dragging broke the splitter's binding: it follows the column again.
                onReleased: splitter.x = Qt.binding(() => tree.width)
            }
        }

        Column {
            x: splitter.x + splitter.width + 8
            width: parent.width - x
            spacing: 4
            EditPaneText { objectName: "targetNameText"; text: results.targetName; textFormat: Text.PlainText }
            EditPaneText { text: qsTr("ConfData") }
            TextArea {
                objectName: "confDataText"
                width: parent.width
                readOnly: true
                text: results.confDataText
                color: "white"
                background: Rectangle { color: "#2D2D2D" }
            }
            EditPaneText { text: qsTr("Joint Value") }
            ScrollView {
                width: parent.width
                height: 160
                TextArea {
                    objectName: "jointValueText"
                    readOnly: true
                    text: results.jointValueText
                    color: "white"
                    background: Rectangle { color: "#2D2D2D" }
                }
            }
        }
    }
}
