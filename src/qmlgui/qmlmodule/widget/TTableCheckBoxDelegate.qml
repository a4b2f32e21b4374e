import QtQuick
import QtQuick.Controls
import QtQml.Models

// A table cell holding a check box bound to the item's "checked" role. A
// press makes the row current and goes on to the box, so one click does both;
// the owner carries `clicked()` to where the state belongs.
Rectangle {
    id: cell

    required property var model
    required property int row
    required property int column
    property var view: TableView.view
    property bool isCurrentRow: view !== null && row === view.currentRow
    property alias checked: box.checked

    signal clicked()

    implicitWidth: view ? view.width / view.columns : 100
    implicitHeight: ui.tableRowHeight
    color: isCurrentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor

    CheckBox {
        id: box
        objectName: "cellCheckBox"
        anchors.centerIn: parent
        text: ""
        checked: !!cell.model.checked
        onClicked: cell.clicked()
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: ui.paneControlColor
    }
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            cell.view.selectionModel.setCurrentIndex(cell.view.modelIndex(cell.column, cell.row),
                                                     ItemSelectionModel.NoUpdate)
            mouse.accepted = false
        }
    }
}
