import QtQuick
import QtQuick.Controls
import QtQml.Models
import plugin.process 1.0

// The first column of the path table: the tree with the icon and name of each
// operation and instruction.
Item {
    id: root
    objectName: "peTreeCell"
    property var cell: null
    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    readonly property var table: editor ? editor.tableModel : null
    readonly property int indent: 16
    readonly property real depthIndent: cell ? cell.depth * indent : 0
    readonly property string text: cell && cell.display !== undefined && cell.display !== null ? String(cell.display) : ""

    Component.onCompleted: Qt.callLater(function() {
        if (root.cell && root.cell.hasChildren && !root.cell.expanded)
            root.cell.treeView.expand(root.cell.row)
    })

    Rectangle { anchors.fill: parent; color: ui.panelColor }
    Rectangle { width: parent.width; height: 1; color: ui.separatorLineColor }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width; height: 1
        visible: root.cell !== null && (root.cell.lastRow || root.cell.selected)
        color: ui.separatorLineColor
    }
    Image {
        objectName: "runningFlag"
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: 7; height: 11
        source: "qrc:/process/running_flag.svg"
        visible: root.cell !== null && root.editor !== null && root.editor.runningInstruction !== 0
                 && root.cell.objectId === root.editor.runningInstruction
    }
    Item {
        objectName: "peExpander"
        x: 7 + root.depthIndent
        anchors.verticalCenter: parent.verticalCenter
        width: 11; height: 11
        visible: root.cell !== null && root.cell.hasChildren
        Image {
            anchors.centerIn: parent
            width: 8; height: 8
            source: root.cell && root.cell.expanded ? "qrc:/images/expanded.svg" : "qrc:/images/collapsed.svg"
        }
        TapHandler { onTapped: root.cell.treeView.toggleExpanded(root.cell.row) }
    }
    Image {
        id: icon
        x: 25 + root.depthIndent
        anchors.verticalCenter: parent.verticalCenter
        width: 12; height: 12
        sourceSize.width: 12; sourceSize.height: 12
        source: root.cell && root.cell.imageSource ? root.cell.imageSource : ""
    }
    Text {
        x: icon.x + icon.width + 5
        width: parent.width - x
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.text === "" ? "..." : root.text
        color: ui.contentTextColor
        font.pixelSize: 14
        font.weight: Font.Medium
    }
    Rectangle {
        anchors.fill: parent
        color: "#D56C0E"
        opacity: 0.25
        visible: root.cell !== null && root.cell.selected
    }
    MouseArea {
        id: area
        anchors.fill: parent
        anchors.leftMargin: 20 + root.depthIndent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: function(mouse) {
            if (!root.table)
                return
            if (mouse.button === Qt.LeftButton && (mouse.modifiers & Qt.ControlModifier))
                root.table.select(root.cell.modelIndex, root.cell.selected ? ItemSelectionModel.Deselect
                                                                          : ItemSelectionModel.Select)
            else if (!root.cell.selected)
                root.table.select(root.cell.modelIndex, ItemSelectionModel.ClearAndSelect)
        }
        onClicked: function(mouse) {
            if (mouse.button !== Qt.RightButton || !root.table)
                return
            const selection = root.table.selectionModel
            if (!selection.hasOnlyInstructions)
                return
            const url = selection.isSingle ? "qrc:/process/SingleInstructionMenu.qml"
                                           : "qrc:/process/MultiInstructionMenu.qml"
            const component = Qt.createComponent(url)
            if (component.status !== Component.Ready)
                return
            const menu = component.createObject(root, { "instructionId": root.cell.objectId })
            menu.closed.connect(function() { menu.destroy() })
            // At the click, also where no pointer position is known.
            menu.popup(area, mouse.x, mouse.y)
        }
    }
    Connections {
        target: typeof signalBroker !== "undefined" ? signalBroker : null
        function onItemRenamed(id) {
            if (root.cell && id === root.cell.value)
                root.table.dataChanged(root.cell.modelIndex, root.cell.modelIndex, [0])
        }
    }
}
