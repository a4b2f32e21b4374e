import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// A table cell holding a colour choice. Rows other than the current one show
// only a plain block of the colour; the current row shows the whole colour
// list box. The cell starts from the colour its item names (its display text,
// "#rrggbb") when the list offers it, else from the list's colour at its row,
// so a reused cell never falls back from a user's pick to the row's default.
Rectangle {
    id: cell

    required property var model
    required property int row
    required property int column
    property var view: TableView.view
    property alias listmodel: box.model
    readonly property alias currentValue: box.currentValue

    // The list's entry for the item's colour, or the row.
    readonly property int startIndex: {
        const list = box.model
        const named = model && model.display !== undefined && model.display !== null ? String(model.display) : ""
        if (list && list.length && /^#([0-9a-f]{6}|[0-9a-f]{8})$/i.test(named)) {
            for (let i = 0; i < list.length; ++i) {
                if (Qt.colorEqual(list[i], named))
                    return i
            }
        }
        return row
    }

    signal clicked()

    implicitWidth: view ? view.width / view.columns : 100
    implicitHeight: ui.tableRowHeight
    color: view !== null && row === view.currentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor

    // Only a press on the box counts: the margin beside it takes presses so
    // that the view does not make the cell current on its own.
    MouseArea {
        objectName: "cellMargin"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }
    ColorListBox {
        id: box
        objectName: "cellColorBox"
        width: cell.width - 10
        anchors.centerIn: parent
        currentIndex: cell.startIndex
        bgColor: cell.color
        onPressedChanged: {
            if (pressed)
                cell.view.selectionModel.setCurrentIndex(cell.view.modelIndex(cell.column, cell.row),
                                                         ItemSelectionModel.NoUpdate)
        }
        onActivated: cell.clicked()
    }
    Rectangle {
        objectName: "cellSwatch"
        width: cell.width - 5
        height: cell.height - 5
        anchors.centerIn: parent
        color: box.contentColor
        visible: cell.view !== null && cell.row !== cell.view.currentRow
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: ui.paneControlColor
    }
}
