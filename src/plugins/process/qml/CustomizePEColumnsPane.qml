import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// "Customize Columns": the column kinds to tick on the left, the shown
// columns in order on the right. "OK" applies them to the path table.
Rectangle {
    id: pane
    objectName: "customizeColumnsPane"
    implicitWidth: 640
    implicitHeight: 510
    width: 640
    height: 510
    color: ui.paneBgColor

    property var tableModel: null
    readonly property var available: tableModel ? tableModel.availableColumnsModel : null
    readonly property var shown: tableModel ? tableModel.shownColumnsModel : null

    CustomizePEColumnsModel { id: titleModel }

    Component.onCompleted: {
        tableModel = pathEditorModel.tableModel
        shownList.currentIndex = -1
        saveDialog.tableModel = tableModel
    }

    Rectangle {
        id: frame
        x: 10; y: 10
        width: 620; height: 450
        color: "transparent"
        border.color: ui.borderColor

        Rectangle { x: frame.width / 2; width: 1; height: frame.height; color: ui.borderColor }

        // Left: the available columns.
        Column {
            x: 0; width: frame.width / 2; height: frame.height
            Text {
                height: 40; x: 10
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Available Columns")
                color: ui.contentTextColor
            }
            Rectangle { width: parent.width; height: 1; color: ui.borderColor }
            TreeView {
                id: availableTree
                objectName: "availableColumnsTree"
                width: parent.width; height: parent.height - 41
                clip: true
                model: pane.available
                property int activeRow: -1
                delegate: Rectangle {
                    id: node
                    objectName: "availableColumn_" + display
                    required property TreeView treeView
                    required property bool expanded
                    required property bool hasChildren
                    required property int depth
                    required property int row
                    required property string display
                    required property var columnType
                    required property int checkState
                    implicitWidth: availableTree.width
                    implicitHeight: 26
                    color: availableTree.activeRow === row ? "#6B6B6B" : ui.paneBgColor
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            availableTree.activeRow = node.row
                            shownList.currentIndex = node.depth === 1 ? pane.shown.getIndexByColumnType(node.columnType) : -1
                        }
                    }
                    Image {
                        x: 6 + node.depth * 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7; height: 7
                        visible: node.hasChildren
                        source: node.expanded ? "qrc:/images/expanded_7_7.svg" : "qrc:/images/collapsed_7_7.svg"
                        TapHandler { onTapped: node.treeView.toggleExpanded(node.row) }
                    }
                    Text {
                        x: 20 + node.depth * 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: node.display
                        color: ui.contentTextColor
                    }
                    CheckBox {
                        objectName: "columnCheck_" + node.display
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        checkState: node.checkState
                        onClicked: pane.available.updateCheckState(node.treeView.modelIndex(0, node.row),
                                                                   checked ? Qt.Checked : Qt.Unchecked)
                    }
                }
                Component.onCompleted: Qt.callLater(expandRecursively)
            }
        }

        // Right: the shown columns in order.
        Column {
            x: frame.width / 2 + 1; width: frame.width / 2 - 1; height: frame.height
            Item {
                width: parent.width; height: 40
                Text {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Show Columns in Following")
                    color: ui.contentTextColor
                }
                PushButton {
                    objectName: "clearShownButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 60; height: 26
                    text: qsTr("clear")
                    onClicked: pane.shown.clear()
                }
            }
            Rectangle { width: parent.width; height: 1; color: ui.borderColor }
            ListView {
                id: shownList
                objectName: "shownColumnsList"
                width: parent.width; height: parent.height - 41
                clip: true
                interactive: false
                model: pane.shown
                currentIndex: -1
                delegate: Rectangle {
                    id: shownRow
                    objectName: "shownColumn_" + display
                    required property int index
                    required property string display
                    required property var columnType
                    width: shownList.width
                    height: 26
                    color: ListView.isCurrentItem ? "#6B6B6B" : ui.paneBgColor
                    MouseArea {
                        anchors.fill: parent
                        onPressed: {
                            shownList.currentIndex = shownRow.index
                            const at = pane.available.getIndexByColumnType(shownRow.columnType)
                            availableTree.expandToIndex(at)
                            availableTree.activeRow = availableTree.rowAtIndex(at)
                        }
                    }
                    Text {
                        x: 30
                        anchors.verticalCenter: parent.verticalCenter
                        text: shownRow.display
                        color: ui.contentTextColor
                    }
                    IconButton {
                        objectName: "removeShown_" + shownRow.display
                        anchors.right: handle.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18; height: 18
                        source: "qrc:/images/x_icon.svg"
                        onClicked: pane.shown.removeItem(shownRow.index)
                    }
                    Image {
                        id: handle
                        objectName: "dragHandle_" + shownRow.display
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16; height: 16
                        source: "qrc:/images/drag_handle.svg"
                        MouseArea {
                            id: dragArea
                            anchors.fill: parent
                            drag.target: dragProxy
                            drag.axis: Drag.YAxis
                            drag.threshold: 1
                            onPressed: shownList.currentIndex = shownRow.index
                            onPositionChanged: {
                                if (!pressed)
                                    return
                                const y = mapToItem(shownList.contentItem, 0, mouseY).y
                                const target = shownList.indexAt(10, y)
                                if (target >= 0 && target !== shownRow.index) {
                                    pane.shown.move(shownRow.index, target)
                                    shownList.currentIndex = target
                                }
                            }
                        }
                        Item { id: dragProxy }
                    }
                }
            }
        }
    }

    IconButton {
        objectName: "saveColumnSetButton"
        x: 10; y: frame.y + frame.height + 14
        width: 26; height: 26
        source: "qrc:/images/save_column_set.svg"
        tips: qsTr("Save columsn set")
        onClicked: saveDialog.show()
    }
    IconButton {
        objectName: "loadColumnSetButton"
        x: 42; y: frame.y + frame.height + 14
        width: 26; height: 26
        source: "qrc:/images/load_column_set.svg"
        tips: qsTr("Load columsn set")
    }
    PushButton {
        objectName: "customizeColumnsOk"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: frame.y + frame.height + 14
        width: 80
        text: qsTr("OK")
        onClicked: {
            pane.tableModel.updateHeader()
            signalAssistant.closeActionDialog()
        }
    }

    SaveCustomSetPane { id: saveDialog }
}
