import QtQuick
import QtQuick.Controls
import QtQml.Models
import QtTest
import vantrel
import vantrel.test
import "Frames.js" as Frames

// The framed table: current row without selection, right clicks relayed, a
// click below the rows clears, and the table only as tall as its rows.
TestCase {
    id: testCase
    name: "TableView"
    width: 420
    height: 320
    visible: true
    when: windowShown

    FakeTreeModel { id: rowsModel }

    TTableView {
        id: table
        width: 400
        height: 200
        model: rowsModel
    }
    SignalSpy { id: rightSpy; target: table; signalName: "rightButtonClicked" }

    function fill(count) {
        rowsModel.removeAll()
        rowsModel.setColumns(2)
        for (let r = 0; r < count; ++r) {
            const i = rowsModel.addNode(undefined, "Signal_" + r)
            rowsModel.setRole(rowsModel.index(i.row, 1), "display",
                              r === 1 ? "a_rather_long_signal_name_that_does_not_fit_its_column_at_all" : String(r))
        }
        table.table.forceLayout()
        if (count > 0)
            tryVerify(() => cell(0, 1) !== null && table.table.height === Math.min(table.contentHeight, table.height))
        table.selectionModel.clear()
        rightSpy.clear()
    }
    function init() { fill(3) }

    function cell(row, column) {
        return table.table.itemAtCell(Qt.point(column, row))
    }

    function test_pressMakesTheRowCurrentWithoutSelecting() {
        mousePress(cell(1, 1), 5, 5, Qt.LeftButton)
        mouseRelease(cell(1, 1), 5, 5, Qt.LeftButton)
        compare(table.currentRow, 1)
        verify(!table.selectionModel.hasSelection)
        verify(Qt.colorEqual(cell(1, 0).color, ui.paneTextSelectedColor))
        verify(Qt.colorEqual(cell(0, 0).color, ui.tableViewBgColor))
        compare(rightSpy.count, 0, "a left click relays nothing")
        // Right click on another row: current first, then relayed.
        mouseClick(cell(2, 0), 5, 5, Qt.RightButton)
        compare(table.currentRow, 2)
        compare(rightSpy.count, 1)
        compare(rightSpy.signalArguments[0][0], 2)
    }

    function test_releaseOutsideOrMiddleClickDoNothing() {
        const c = cell(0, 0)
        mousePress(c, 5, 5, Qt.RightButton)
        mouseMove(table, 390, 190, -1, Qt.RightButton)
        mouseRelease(table, 390, 190, Qt.RightButton)
        compare(table.currentRow, 0, "the press made the row current")
        compare(rightSpy.count, 0)
        mouseClick(cell(2, 0), 5, 5, Qt.MiddleButton)
        compare(table.currentRow, 0)
    }

    function test_clickBelowTheRowsClears() {
        mouseClick(cell(1, 0), 5, 5)
        compare(table.height, 200)
        compare(table.table.height, table.contentHeight)
        verify(table.table.height < table.height)
        mouseClick(table, 20, table.table.height + 20, Qt.RightButton)
        compare(table.currentRow, 1, "a right click below changes nothing")
        mouseClick(table, 20, table.table.height + 20)
        compare(table.currentRow, -1)
        verify(Qt.colorEqual(cell(1, 0).color, ui.tableViewBgColor))
    }

    function test_longTableFillsTheFrame() {
        fill(40)
        compare(table.rows, 40)
        compare(table.table.height, table.height)
        // Handle and track show, the handle centred on the track: a track
        // column on either side of it.
        const bar = table.table.ScrollBar.vertical
        const handle = bar.contentItem
        verify(handle.visible && bar.background.visible)
        const image = Frames.drawn(testCase, table)
        const track = bar.background.mapToItem(table, 0, handle.y + handle.height / 2)
        const last = bar.background.width - 1
        verify(Qt.colorEqual(image.pixel(track.x, track.y), table.scrollBarBgColor), "track left of the handle")
        verify(Qt.colorEqual(image.pixel(track.x + last, track.y), table.scrollBarBgColor), "track right of the handle")
        verify(Qt.colorEqual(image.pixel(track.x + last / 2, track.y), table.scrollBarColor), "handle in the middle")
        fill(0)
        compare(table.rows, 0)
        compare(table.table.height, 0)
    }

    // The cell's `display` is the role's text, whatever type the model gives.
    function test_displayIsText() {
        rowsModel.setRole(rowsModel.index(0, 1), "display", 3)
        tryCompare(cell(0, 1), "text", "3")
        compare(typeof cell(0, 1).display, "string")
        compare(cell(0, 1).display, "3")
    }

    function test_screenshot() {
        fill(5)
        mouseClick(cell(2, 0), 5, 5)
        const image = Frames.drawn(testCase, table)
        image.save(screenshots.path("table-view"))
        const below = cell(2, 0)
        const line = below.mapToItem(table, 10, below.height - 1)
        verify(Qt.colorEqual(image.pixel(line.x, line.y), ui.paneControlColor), "1-px row line")
        const mid = below.mapToItem(table, 4, below.height / 2)
        verify(Qt.colorEqual(image.pixel(mid.x, mid.y), ui.paneTextSelectedColor), "current-row colour")
        verify(Qt.colorEqual(image.pixel(10, table.table.height + 10), ui.tableViewBgColor), "frame below the rows")
        verify(cell(1, 1).children[0].truncated, "a long text is elided")
    }
}
