import QtQuick
import QtQuick.Controls
import QtTest
import Qt.labs.qmlmodels
import vantrel
import moduletest
import "Frames.js" as Frames

// The table's editor cells as a signal table uses them: a press makes the row
// current without selecting, the check box and colour cells report their
// clicks, and the colour cell shows a swatch on every row but the current one.
TestCase {
    id: testCase
    name: "TableCells"
    width: 620
    height: 380
    visible: true
    when: windowShown

    readonly property var colours: ["black", "red", "green", "blue", "yellow", "cyan", "white", "magenta"]

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    SignalTableFake { id: signalTable }

    TTableView {
        id: table
        x: 10
        y: 10
        width: 600
        height: 340
        model: signalTable
        delegate: DelegateChooser {
            DelegateChoice { column: 0; TTableDelegate {} }
            DelegateChoice {
                column: 1
                TTableCheckBoxDelegate {
                    objectName: "check" + row
                    onClicked: testCase.clicks.push("check " + model.id + " " + checked)
                }
            }
            DelegateChoice {
                column: 2
                TTableColorPickerDelegate {
                    objectName: "colour" + row
                    listmodel: testCase.colours
                    onClicked: testCase.clicks.push("colour " + model.id + " " + currentValue)
                }
            }
            DelegateChoice {
                column: 3
                TTableListBoxDelegate { objectName: "list" + row; listmodel: ["mm", "deg", "s"] }
            }
            DelegateChoice {
                column: 4
                TTableTextInputDelegate { objectName: "text" + row }
            }
        }
    }

    property var clicks: []

    // Twelve signals: row 1 names blue, a colour of the list; row 4 a colour
    // outside it; the others name nothing.
    function init() {
        signalTable.removeAll()
        for (let r = 0; r < 12; ++r)
            signalTable.addSignal(100 + r, "Signal_" + r, r % 2 === 0, r === 1 ? "#0000ff" : r === 4 ? "#123456" : "")
        table.table.forceLayout()
        tryVerify(() => cell(11, 4) !== null)
        table.selectionModel.clear()
        clicks = []
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        Frames.drawn(testCase, table)
    }
    function cell(row, column) {
        return table.table.itemAtCell(Qt.point(column, row))
    }
    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function test_checkBoxPressMakesTheRowCurrentAndTogglesOnce() {
        const c = cell(3, 1)
        const box = part(c, "cellCheckBox")
        compare(c.checked, false)
        mouseClick(box)
        compare(table.currentRow, 3)
        compare(c.checked, true)
        compare(clicks, ["check 103 true"], "one click, with the new state")
        verify(!table.selectionModel.hasSelection, "nothing selected")
        verify(c.isCurrentRow)
        verify(Qt.colorEqual(c.color, ui.paneTextSelectedColor))
        verify(Qt.colorEqual(cell(2, 1).color, ui.tableViewBgColor))

        // Beside the box: the row becomes current, the box stays.
        mouseClick(cell(5, 1), 4, c.height / 2)
        compare(table.currentRow, 5)
        compare(cell(5, 1).checked, false)
        compare(clicks.length, 1)

        // The box follows the item's role.
        signalTable.setChecked(5, true)
        compare(cell(5, 1).checked, true)

        // A box the user clicked still follows the role afterwards.
        signalTable.setChecked(3, true)
        signalTable.setChecked(3, false)
        compare(c.checked, false, "the clicked box follows its role again")
    }

    function test_rightPressesLeaveTheRowAlone_data() {
        return [
            { tag: "check box", column: 1 },
            { tag: "text input", column: 4 },
        ]
    }
    function test_rightPressesLeaveTheRowAlone(data) {
        mouseClick(cell(1, 0), 5, 5)
        compare(table.currentRow, 1)
        const c = cell(6, data.column)
        mouseClick(c, c.width / 2, c.height / 2, Qt.RightButton)
        compare(table.currentRow, 1)
        compare(clicks.length, 0)
    }

    function test_textCellTakesThePressIntoItsField() {
        const c = cell(7, 4)
        const field = part(c, "cellTextInput")
        mouseClick(c, 20, c.height / 2)
        compare(table.currentRow, 7)
        tryVerify(() => field.activeFocus || field.cursorVisible, 10000, "the field has the cursor")
        keyClick(Qt.Key_A)
        compare(c.text, "a")
        verify(!table.selectionModel.hasSelection)
    }

    function test_colourByRowAndSwatchOffTheCurrentRow() {
        // Row r shows colour r mod 8; a row naming a listed colour starts there.
        const expected = { 0: "black", 1: "blue", 2: "green", 4: "yellow", 10: "green", 11: "blue" }
        for (const r in expected) {
            const c = cell(Number(r), 2)
            verify(Qt.colorEqual(part(c, "cellSwatch").color, expected[r]), "row " + r + ": " + part(c, "cellSwatch").color)
            verify(part(c, "cellSwatch").visible, "no current row: every swatch shows")
        }
        const swatch = part(cell(0, 2), "cellSwatch")
        compare(swatch.width, cell(0, 2).width - 5)
        compare(swatch.height, cell(0, 2).height - 5)

        mouseClick(cell(2, 0), 5, 5)
        compare(part(cell(2, 2), "cellSwatch").visible, false, "the current row shows its list box")
        compare(part(cell(3, 2), "cellSwatch").visible, true)
    }

    function test_colourMarginDoesNothingAndAPickIsReported() {
        const c = cell(5, 2)
        const box = part(c, "cellColorBox")
        mouseClick(c, 2, c.height / 2)
        compare(table.currentRow, -1, "the margin beside the box")
        compare(box.popup.visible, false)

        mousePress(box, box.width / 2, box.height / 2)
        compare(table.currentRow, 5, "current as the box is pressed")
        mouseRelease(box, box.width / 2, box.height / 2)
        tryCompare(box.popup, "opened", true)
        compare(part(c, "cellSwatch").visible, false)
        const list = box.popup.contentItem
        Frames.drawn(testCase, list)
        mouseClick(list, 30, 3.5 * ui.paneSingleLineControlHeight)
        tryCompare(box.popup, "visible", false)
        compare(box.currentIndex, 3)
        verify(Qt.colorEqual(c.currentValue, "blue"), String(c.currentValue))
        compare(clicks.length, 1)
        verify(clicks[0].startsWith("colour 105 "), clicks[0])
        verify(!table.selectionModel.hasSelection)
    }

    function test_listBoxCellStartsAtItsFirstEntry() {
        for (const r of [0, 5, 11]) {
            const c = cell(r, 3)
            compare(part(c, "cellListBox").currentIndex, 0)
            compare(c.text, "mm")
        }
        const c = cell(8, 3)
        const box = part(c, "cellListBox")
        mousePress(box, box.width / 2, box.height / 2)
        compare(table.currentRow, 8, "current before the list opens")
        compare(box.popup.visible, false)
        mouseRelease(box, box.width / 2, box.height / 2)
        tryCompare(box.popup, "opened", true)
        box.popup.close()
        compare(c.height, ui.paneSingleLineControlHeight)
    }

    function test_screenshot() {
        mouseClick(cell(2, 0), 5, 5)
        const image = Frames.drawn(testCase, table)
        image.save(screenshots.path("table-editor-cells"))
        // The row line over the list box and the text field that fill their cells.
        for (const column of [3, 4]) {
            const c = cell(4, column)
            const at = c.mapToItem(table, c.width / 2, c.height - 1)
            verify(Qt.colorEqual(image.pixel(at.x, at.y), ui.paneControlColor), "row line over column " + column)
        }
        // A swatch on another row, the box's own frame on the current one.
        const other = cell(4, 2)
        const inside = other.mapToItem(table, other.width / 2, other.height / 2)
        verify(Qt.colorEqual(image.pixel(inside.x, inside.y), "yellow"), "swatch of row 4")
    }
}
