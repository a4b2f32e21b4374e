import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// A table cell showing one value as a line of text; a press makes its row
// current without selecting anything.
Rectangle {
    id: cell

    required property string display
    required property int row
    required property int column
    property var view: TableView.view
    readonly property bool isCurrentRow: view !== null && row === view.currentRow
    readonly property string text: display === null || display === undefined ? "" : display

    objectName: text
    clip: true
    implicitHeight: ui.tableRowHeight
    implicitWidth: view ? view.width / view.columns : 100
    color: isCurrentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor

    NormalText {
        anchors.left: parent.left
        anchors.leftMargin: ui.paneLeftMargin
        anchors.right: parent.right
        anchors.rightMargin: ui.paneLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        text: cell.text
        textFormat: Text.PlainText
        color: cell.isCurrentRow ? ui.selectedTextColor : ui.contentTextColor
        elide: Text.ElideMiddle
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ui.paneControlColor
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        preventStealing: true
        onPressed: cell.view.selectionModel.setCurrentIndex(cell.view.modelIndex(cell.column, cell.row),
                                                             ItemSelectionModel.NoUpdate)
        onClicked: (mouse) => { if (mouse.button === Qt.RightButton) cell.view.rightClicked(cell.row) }
    }
}
