import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// One of the editor's tables in its frame: a header of titles whose column
// edges the user drags, one row per model row, a current row, and a row menu
// on a right click.
Rectangle {
    id: frame
    color: ui.tableViewBgColor
    border.color: "#3c4048"
    border.width: 1

    property alias model: table.model
    property var titles: []
    property string rowName: "tableRow"
    readonly property alias currentRow: table.currentRow

    signal rowMenu(int row)

    // Makes `row` the current row, as a press on it does.
    function makeCurrent(row) {
        table.selectionModel.setCurrentIndex(table.table.modelIndex(0, row), ItemSelectionModel.NoUpdate)
    }

    implicitHeight: ui.tableHeaderHeightShort + ui.tableRowHeight * Math.max(table.rows, 3) + 2 * border.width

    TTableHeader {
        id: header
        objectName: frame.objectName + "Header"
        x: frame.border.width
        y: frame.border.width
        width: Math.max(0, frame.width - 2 * frame.border.width)
        titleModel: frame.titles
    }
    TTableView {
        id: table
        objectName: frame.objectName + "View"
        anchors.top: header.bottom
        anchors.left: header.left
        anchors.right: header.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: frame.border.width
        syncView: header
        syncDirection: Qt.Horizontal
        // The rows' first cells carry the table's row name for the automation.
        delegate: TTableDelegate {
            objectName: column === 0 ? frame.rowName : text
        }
        onRightButtonClicked: (row) => frame.rowMenu(row)
    }
}
