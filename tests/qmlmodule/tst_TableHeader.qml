import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import vantrel.test
import "Frames.js" as Frames

// The table header: column shares set by dragging the right edges, the
// minimum-width rules, the clamp that keeps every column at 0 or more, and a
// paired table that follows the header's widths.
TestCase {
    id: testCase
    name: "TableHeader"
    width: 820
    height: 260
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    FakeTreeModel { id: rowsModel }

    Component {
        id: pair
        Item {
            id: holder
            property alias header: header
            property alias table: table
            property var titles: []
            property real headerWidth: 400
            property double minimum: 100
            property var fractions: []
            property bool uniform: true
            width: headerWidth
            height: 220

            TTableHeader {
                id: header
                width: holder.headerWidth
                titleModel: holder.titles
                minimumWidth: holder.minimum
                columnFracWidths: holder.fractions
                uniformColumnWidths: holder.uniform
            }
            TTableView {
                id: table
                anchors.top: header.bottom
                anchors.left: header.left
                anchors.right: header.right
                height: 180
                model: rowsModel
                syncView: header
                syncDirection: Qt.Horizontal
            }
        }
    }

    function make(props) {
        const titles = props.titles
        rowsModel.removeAll()
        rowsModel.setColumns(titles.length)
        for (let r = 0; r < 4; ++r) {
            const i = rowsModel.addNode(undefined, "Signal_" + r)
            for (let c = 1; c < titles.length; ++c)
                rowsModel.setRole(rowsModel.index(i.row, c), "display", "value " + r + "." + c)
        }
        const item = createTemporaryObject(pair, pane, props)
        verify(item)
        tryVerify(() => item.header.columns === titles.length && cell(item.header, titles.length - 1) !== null)
        tryVerify(() => item.table.table.columns === titles.length && item.table.table.itemAtCell(Qt.point(0, 0)) !== null)
        Frames.drawn(testCase, item)
        return item
    }
    function cell(header, column) {
        return header.itemAtCell(Qt.point(column, 0))
    }
    function widths(view) {
        const list = []
        for (let c = 0; c < view.columns; ++c)
            list.push(view.columnWidth(c))
        return list
    }
    function sum(list) {
        return list.reduce((a, b) => a + b, 0)
    }
    // Presses the right edge of `column` and moves the pointer by each step in turn.
    function drag(header, column, steps) {
        const c = cell(header, column)
        const y = c.height / 2
        let at = c.mapToItem(header, c.width, y)
        mousePress(header, at.x, at.y)
        let x = at.x
        for (const step of steps) {
            x += step
            mouseMove(header, x, at.y, -1, Qt.LeftButton)
        }
        mouseRelease(header, x, at.y)
    }
    function compareWidths(actual, expected, what) {
        compare(actual.length, expected.length, what)
        for (let i = 0; i < expected.length; ++i)
            fuzzyCompare(actual[i], expected[i], 0.01, what + " column " + i)
    }

    function test_dragTable_data() {
        return [
            { tag: "n4 c0 +30", n: 4, c: 0, d: 30 },
            { tag: "n4 c1 -20", n: 4, c: 1, d: -20 },
            { tag: "n4 c2 +25: the whole change into the last", n: 4, c: 2, d: 25 },
            { tag: "n2 c0 -40", n: 2, c: 0, d: -40 },
            { tag: "n3 c0 +45", n: 3, c: 0, d: 45 },
        ]
    }
    function test_dragTable(data) {
        const W = 600
        const titles = []
        for (let i = 0; i < data.n; ++i)
            titles.push("Title " + i)
        const item = make({ titles: titles, headerWidth: W })
        compareWidths(item.header.columnFracWidths, titles.map(() => 1 / data.n), "uniform fill")
        drag(item.header, data.c, [data.d])
        const expected = []
        for (let i = 0; i < data.n; ++i) {
            if (i < data.c)
                expected.push(W / data.n)
            else if (i === data.c)
                expected.push(W / data.n + data.d)
            else
                expected.push(W / data.n - data.d / (data.n - data.c - 1))
        }
        compareWidths(widths(item.header), expected, "header")
        fuzzyCompare(sum(widths(item.header)), W, 0.01)
        tryVerify(() => Math.abs(item.table.table.columnWidth(data.c) - expected[data.c]) < 0.01)
        compareWidths(widths(item.table.table), expected, "paired table")

        // A new width keeps every share, in the header and in the table.
        item.headerWidth = 900
        compareWidths(widths(item.header), expected.map(w => w * 1.5), "header after resize")
        tryVerify(() => Math.abs(item.table.table.columnWidth(0) - expected[0] * 1.5) < 0.01)
        compareWidths(widths(item.table.table), expected.map(w => w * 1.5), "table after resize")
        const edge = cell(item.header, data.c)
        fuzzyCompare(edge.mapToItem(item, edge.width, 0).x,
                     item.table.table.itemAtCell(Qt.point(data.c, 0)).mapToItem(item, edge.width, 0).x, 0.5)
    }

    function test_minimumWidthRules() {
        // Narrowing: the move under the minimum is applied once, the next refused.
        let item = make({ titles: ["A", "B"], headerWidth: 400 })
        drag(item.header, 0, [-150, -10])
        compareWidths(widths(item.header), [50, 350], "second narrowing refused")
        drag(item.header, 0, [10])
        compareWidths(widths(item.header), [60, 340], "widening a narrow column is allowed")

        // Widening is refused while a column to the right is under the minimum.
        item = make({ titles: ["A", "B", "C"], headerWidth: 300 })
        drag(item.header, 1, [30])
        compareWidths(widths(item.header), [100, 130, 70], "C now under the minimum")
        const before = item.header.columnFracWidths
        drag(item.header, 0, [10])
        compareWidths(widths(item.header), [100, 130, 70], "widening A refused")
        verify(item.header.columnFracWidths === before, "a refused move assigns nothing")
        drag(item.header, 0, [-10])
        compareWidths(widths(item.header), [90, 135, 75], "narrowing A still works")
    }

    function test_largeMovesAreClampedAtZero_data() {
        return [
            { tag: "far left", column: 0, step: -500, expected: [0, 150, 150] },
            { tag: "far right", column: 0, step: 1000, expected: [300, 0, 0] },
            { tag: "middle far right", column: 1, step: 800, expected: [100, 200, 0] },
        ]
    }
    function test_largeMovesAreClampedAtZero(data) {
        const item = make({ titles: ["A", "B", "C"], headerWidth: 300, minimum: 10 })
        drag(item.header, data.column, [data.step])
        // A column of width 0 is hidden, so the shares tell.
        compareWidths(item.header.columnFracWidths.map(f => f * 300), data.expected, data.tag)
        for (let c = 0; c < 3; ++c) {
            if (data.expected[c] > 0)
                fuzzyCompare(item.header.columnWidth(c), data.expected[c], 0.01)
        }
    }

    function test_hoverAndLastHandleChangeNothing() {
        const item = make({ titles: ["A", "B", "C"], headerWidth: 300 })
        const first = cell(item.header, 0)
        const handle = findChild(first, "resizeHandle")
        mouseMove(handle, 5, 5)
        mouseMove(handle, 8, 6)
        mouseMove(handle, 1, 6)
        compareWidths(widths(item.header), [100, 100, 100], "hover moves")
        compare(handle.cursorShape, Qt.SizeHorCursor)

        const last = findChild(cell(item.header, 2), "resizeHandle")
        compare(last.enabled, false)
        drag(item.header, 2, [-40])
        compareWidths(widths(item.header), [100, 100, 100], "last edge")
        compare(findChild(cell(item.header, 2), "headerSeparator").visible, false)
        compare(findChild(cell(item.header, 1), "headerSeparator").visible, true)
    }

    function test_givenFractionsAndTitles() {
        let item = make({ titles: ["Confdata", "Joint Value"], fractions: [0.3, 0.7], uniform: false,
                          headerWidth: 500 })
        compareWidths(widths(item.header), [150, 350], "the pane's fractions")
        compare(item.header.columnFracWidths.length, 2)
        compare(findChild(cell(item.header, 1), "headerTitle").text, "Joint Value")

        // A column without a share takes the equal share; a drag leaves it
        // and still moves the columns that have one.
        item = make({ titles: ["A", "B"], fractions: [0.25], uniform: false, headerWidth: 400 })
        compareWidths(widths(item.header), [100, 200], "missing share")
        drag(item.header, 0, [20])
        compareWidths(widths(item.header), [120, 200], "the share on the left moves, the missing one stays")
        item = make({ titles: ["A", "B"], fractions: [undefined, 0.5], uniform: false, headerWidth: 400 })
        compareWidths(widths(item.header), [200, 200], "missing share on the left")
        drag(item.header, 0, [20])
        compareWidths(widths(item.header), [200, 180], "the share on the right moves, the missing one stays")
        // The header declares no functions: a pane's own names on it stay its own.
        compare(typeof item.header.dragColumnEdge, "undefined")

        // The pane's entries stay in force with the fill on.
        item = make({ titles: ["Index", "Axis"], fractions: [0.2, 0.8], headerWidth: 500 })
        compareWidths(widths(item.header), [100, 400], "given entries first")
        compare(item.header.columnFracWidths.length, 4)

        item = make({ titles: ["Name", "Type"], headerWidth: 400 })
        const title = findChild(cell(item.header, 0), "headerTitle")
        compare(title.x, ui.paneControllerMargin)
        item.header.isTextCentered = true
        fuzzyCompare(title.x + title.width / 2, cell(item.header, 0).width / 2, 0.5)
        compare(cell(item.header, 0).height, ui.tableHeaderHeightShort)
        // A pane's height changes the header's extent, not its row.
        item.header.height = ui.tableHeaderHeightShort + 12
        item.header.forceLayout()
        compare(cell(item.header, 0).height, ui.tableHeaderHeightShort)
    }

    // A header as the signal pane places it: titles only, no fractions of the
    // pane's, so the uniform fill alone gives the columns their shares.
    Component {
        id: titlesOnly
        TTableHeader {
            width: 600
            titleModel: ["Name", "Type", "Value"]
        }
    }
    function test_titlesOnlyHeaderIsFilledAndDrags() {
        const header = createTemporaryObject(titlesOnly, pane)
        tryVerify(() => header.columns === 3 && cell(header, 2) !== null)
        Frames.drawn(testCase, header)
        compareWidths(header.columnFracWidths, [1 / 3, 1 / 3, 1 / 3], "uniform fill")
        drag(header, 0, [30])
        compareWidths(widths(header), [230, 185, 185], "after the drag")
    }

    // A header made before its pane is laid out (a tab not shown yet) has
    // no width: it shows no columns and warns of nothing, then fills the
    // width it gets.
    function test_headerWithoutWidthYet() {
        failOnWarning(/implicitWidth/)
        const item = createTemporaryObject(pair, pane, { titles: ["Name", "Type", "Value"], headerWidth: 0 })
        Frames.drawn(testCase, item)
        item.headerWidth = 300
        tryVerify(() => cell(item.header, 2) !== null)
        compareWidths(widths(item.header), [100, 100, 100], "once laid out")
    }

    function test_emptyTitleList() {
        const item = createTemporaryObject(pair, pane, { titles: [] })
        Frames.drawn(testCase, item)
        compare(item.header.columns, 0)
        compare(item.header.columnFracWidths.length, 0)
    }

    function test_screenshotAfterDrag() {
        const item = make({ titles: ["Name", "Type", "Data Type", "Value"], headerWidth: 600 })
        drag(item.header, 1, [60])
        const image = Frames.drawn(testCase, item)
        image.save(screenshots.path("table-header-after-drag"))
        // The header's edges stand over the table's column edges.
        for (let c = 0; c < 3; ++c) {
            const h = cell(item.header, c)
            const t = item.table.table.itemAtCell(Qt.point(c, 0))
            fuzzyCompare(h.mapToItem(item, h.width, 0).x, t.mapToItem(item, t.width, 0).x, 0.5)
        }
        // A separator after the second column, none after the last.
        const second = cell(item.header, 1)
        const line = second.mapToItem(item, second.width - 1, second.height / 2)
        verify(Qt.colorEqual(image.pixel(line.x, line.y), ui.tableHeaderSeparatorColor), "separator")
        const last = cell(item.header, 3)
        const end = last.mapToItem(item, last.width - 1, last.height / 2)
        verify(Qt.colorEqual(image.pixel(end.x, end.y), ui.tableHeaderColor), "no separator after the last column")
    }
}
