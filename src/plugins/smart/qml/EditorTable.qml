import QtQuick
import QtQuick.Controls

// A plain table over one of the editor's table models: a header of titles,
// one row per model row, a current row, and a row menu on a right click.
Rectangle {
    id: table
    color: ui.tableViewBgColor
    border.color: "#3c4048"

    property var model
    property var titles: []
    property string rowName: "tableRow"
    property int currentRow: -1
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property real columnWidth: (width - 2) / Math.max(1, titles.length)

    signal rowMenu(int row, real x, real y)

    implicitHeight: rowHeight * (Math.max(rows.rows, 3) + 1) + 2

    Row {
        x: 1
        y: 1
        Repeater {
            model: table.titles
            Label {
                required property string modelData
                width: table.columnWidth
                height: table.rowHeight
                leftPadding: 6
                verticalAlignment: Text.AlignVCenter
                font.bold: true
                text: modelData
                background: Rectangle { color: "#30343c" }
            }
        }
    }

    TableView {
        id: rows
        x: 1
        y: table.rowHeight + 1
        width: table.width - 2
        height: table.height - table.rowHeight - 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: table.model
        // Before the pane is laid out the table has no width yet; a width of
        // its own keeps the view from falling back to the cells' (none).
        columnWidthProvider: function() { return Math.max(1, table.columnWidth) }
        rowHeightProvider: function() { return table.rowHeight }
        onWidthChanged: forceLayout()
        delegate: Rectangle {
            id: cell
            required property int row
            required property int column
            required property var display
            objectName: column === 0 ? table.rowName : ""
            implicitHeight: table.rowHeight
            color: row === table.currentRow ? "#2f5f8f" : "transparent"
            Label {
                anchors.fill: parent
                leftPadding: 6
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: cell.display === undefined ? "" : String(cell.display)
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: (mouse) => {
                    table.currentRow = cell.row
                    if (mouse.button === Qt.RightButton) {
                        const p = mapToItem(table, mouse.x, mouse.y)
                        table.rowMenu(cell.row, p.x, p.y)
                    }
                }
            }
        }
    }
}
