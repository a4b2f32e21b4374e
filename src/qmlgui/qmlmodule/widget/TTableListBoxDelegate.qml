import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// A table cell holding a list box, starting at its first entry. Pressing the
// box makes the row current before its list opens.
Rectangle {
    id: cell

    required property var model
    required property int row
    required property int column
    property var view: TableView.view
    property alias listmodel: box.model
    readonly property alias text: box.currentText

    implicitWidth: view ? view.width / view.columns : 100
    implicitHeight: ui.paneSingleLineControlHeight
    color: view !== null && row === view.currentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor

    ListBox {
        id: box
        objectName: "cellListBox"
        anchors.fill: parent
        currentIndex: 0
        bgColor: cell.color
        onPressedChanged: {
            if (pressed)
                cell.view.selectionModel.setCurrentIndex(cell.view.modelIndex(cell.column, cell.row),
                                                         ItemSelectionModel.NoUpdate)
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: ui.paneControlColor
    }
}
