import QtQuick
import QtQuick.Controls
import vantrel

// A list-box cell of a multi-column tree showing the node's "listindex".
Rectangle {
    id: cell

    required property var model
    required property TreeView treeView
    property alias listmodel: box.model
    property alias currentIndex: box.currentIndex

    implicitWidth: 100
    implicitHeight: ui.treeViewItemHeight
    color: ui.paneBgColor

    ListBox {
        id: box
        objectName: "cellListBox"
        width: 100
        anchors.centerIn: parent
        visible: cell.model.listindex !== undefined
        currentIndex: cell.model.listindex === undefined ? 0 : cell.model.listindex
    }
}
