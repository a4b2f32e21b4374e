import QtQuick
import QtQuick.Controls

// A tri-state check box cell of a multi-column tree, bound to the node's
// "checkstate"; the pane writes the state a click leaves back to its model.
Rectangle {
    id: cell

    required property var model
    required property var index
    required property TreeView treeView
    property alias tristate: box.tristate
    property alias checkState: box.checkState
    // A box whose mark nothing reads is shown disabled, with `disabledTip`
    // saying why.
    property bool boxEnabled: true
    property string disabledTip: ""

    signal clicked()

    implicitWidth: 100
    implicitHeight: ui.treeViewItemHeight
    color: ui.paneBgColor

    CheckBox {
        id: box
        objectName: "cellCheckBox"
        anchors.centerIn: parent
        tristate: true
        enabled: cell.boxEnabled
        opacity: enabled ? 1 : 0.35
        visible: cell.model.checkstate !== undefined
        checkState: cell.model.checkstate === undefined ? Qt.Unchecked : cell.model.checkstate
        // A click never leaves the partial state, which only the model shows.
        nextCheckState: function() { return checkState === Qt.Checked ? Qt.Unchecked : Qt.Checked }
        onClicked: cell.clicked()
    }

    HoverHandler { id: hover }
    ToolTip.text: cell.disabledTip
    ToolTip.visible: !cell.boxEnabled && box.visible && cell.disabledTip !== "" && hover.hovered
    ToolTip.delay: 500
}
