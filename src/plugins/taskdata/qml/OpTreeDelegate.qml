import QtQuick
import QtQuick.Controls
import vantrel

// A row of the configuration results: the reachability dot of the operation
// or target, then its name. The owner pane model jumps to a pressed target.
Item {
    id: node
    objectName: "opTreeRow"

    required property TreeView treeView
    required property bool isTreeNode
    required property bool expanded
    required property bool hasChildren
    required property bool selected
    required property int depth
    required property int row
    required property string display
    required property var id
    required property int status

    // The model that offers setCurrValueByTargetId for a pressed target.
    property var paneModel: null
    readonly property int indentation: 14

    implicitWidth: treeView.width
    implicitHeight: 20

    // The width the row needs; the owner widens the shared column to it.
    signal widthNeeded(real needed)

    function fitColumn() {
        if (!treeView)
            return
        const needed = depth * indentation + indicator.width + dot.width + label.implicitWidth + 35
        if (needed > treeView.width)
            widthNeeded(needed)
    }

    Component.onCompleted: {
        if (treeView)
            treeView.expandRecursively()
        fitColumn()
    }
    onDisplayChanged: fitColumn()

    Rectangle {
        anchors.fill: parent
        color: node.selected ? ui.selectionColor : ui.paneBgColor
    }
    EditPaneText {
        id: indicator
        x: node.depth * node.indentation
        width: 14
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: node.hasChildren ? (node.expanded ? "▾" : "▸") : ""
        TapHandler { onTapped: node.treeView.toggleExpanded(node.row) }
    }
    Rectangle {
        id: dot
        objectName: "statusDot"
        x: indicator.x + indicator.width
        width: height
        height: node.height
        radius: height / 2
        border.color: "#808080"
        color: node.treeView.model ? node.treeView.model.getStatusColor(node.status) : "white"
    }
    EditPaneText {
        id: label
        objectName: "resultName"
        x: dot.x + dot.width + 4
        width: parent.width - x
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: node.display
    }
    MouseArea {
        anchors.fill: parent
        anchors.leftMargin: dot.x
        onPressed: {
            const selection = node.treeView.selectionModel
            selection.setCurrentIndex(node.treeView.modelIndex(0, node.row),
                                      ItemSelectionModel.ClearAndSelect | ItemSelectionModel.Rows)
            node.treeView.model.selectedItem(node.id)
            if (node.paneModel)
                node.paneModel.setCurrValueByTargetId(node.id)
        }
    }
}
