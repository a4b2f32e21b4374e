import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// A table cell holding a one-line text field. A press makes the row current
// and goes on to the field, which takes the focus and the cursor.
Rectangle {
    id: cell

    required property var model
    required property int row
    required property int column
    property var view: TableView.view
    property alias text: input.text

    implicitWidth: view ? view.width / view.columns : 100
    implicitHeight: ui.tableRowHeight
    color: view !== null && row === view.currentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor

    TTextInput {
        id: input
        objectName: "cellTextInput"
        anchors.fill: parent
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
