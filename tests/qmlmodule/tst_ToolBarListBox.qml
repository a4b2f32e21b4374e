import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The tool-bar list box: where its list opens, how rows are named, and that
// disabling it changes nothing on screen.
TestCase {
    id: testCase
    name: "ToolBarListBox"
    width: 360
    height: 260
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: ui.paneBgColor }

    Component { id: toolBarListBox; ToolBarListBox { x: 20; y: 20; width: 220 } }
    Component {
        id: operations
        ListModel {
            ListElement { label: "Roughing"; kind: 1 }
            ListElement { label: "Finishing"; kind: 2 }
        }
    }

    function init() { mouseMove(testCase, testCase.width - 1, testCase.height - 1) }

    function open(control) {
        mouseClick(control, control.width - 20, control.height / 2)
        tryCompare(control.popup, "opened", true)
        // The list grows to its rows after it opens.
        tryCompare(control.popup, "height", Math.min(control.count * ui.paneSingleLineControlHeight + 2,
                                                     10 * ui.paneSingleLineControlHeight))
        tryVerify(function() { return rowsOf(control).length === Math.min(control.count, 10) })
    }

    function rowsOf(control) {
        const found = []
        const rows = control.popup.contentItem.contentItem.children
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].contentItem)
                found.push(rows[i].contentItem)
        return found
    }

    function test_popupHangsRightOfTheFace_data() {
        return [{ tag: "220 wide", width: 220 }, { tag: "320 wide", width: 320 }]
    }

    function test_popupHangsRightOfTheFace(data) {
        const control = createTemporaryObject(toolBarListBox, testCase, { model: ["Welding", "Gluing"], width: data.width })
        compare(control.height, 36)
        open(control)
        compare([control.popup.x, control.popup.y, control.popup.width], [36, control.height, data.width - 36])
        for (const row of rowsOf(control))
            compare([row.x, row.width, row.height], [0, data.width - 36, ui.paneSingleLineControlHeight], "the row colour fills the row")
        control.popup.close()
    }

    function test_rowsAreNamedByTheirText_data() {
        return [
            { tag: "string array", model: ["Welding", "Gluing", "Deburring"], role: "", names: ["Welding", "Gluing", "Deburring"] },
            { tag: "item model with text role", model: "operations", role: "label", names: ["Roughing", "Finishing"] }
        ]
    }

    function test_rowsAreNamedByTheirText(data) {
        const model = data.model === "operations" ? createTemporaryObject(operations, testCase) : data.model
        const control = createTemporaryObject(toolBarListBox, testCase, { textRole: data.role, model: model, currentIndex: 0 })
        compare(control.displayText, data.names[0])
        open(control)
        const names = rowsOf(control).map(function(row) { return row.objectName }).sort()
        compare(names, data.names.slice().sort())
        for (const row of rowsOf(control))
            compare(findChild(row, "rowText").text, row.objectName)
        control.popup.close()
    }

    function test_emptyModelShowsNoText() {
        const control = createTemporaryObject(toolBarListBox, testCase)
        compare(control.displayText, "")
        open(control)
        tryCompare(control.popup, "height", 2)
        control.popup.close()
    }

    // Everything on screen is the same while disabled; only input stops.
    function test_disabledLooksEnabledButIgnoresInput() {
        const enabled = createTemporaryObject(toolBarListBox, testCase,
            { model: ["Welding", "Gluing"], currentIndex: 0, source: "qrc:/images/joint.svg" })
        const disabled = createTemporaryObject(toolBarListBox, testCase,
            { model: ["Welding", "Gluing"], currentIndex: 0, source: "qrc:/images/joint.svg", enabled: false, y: 80 })
        const a = Frames.drawn(testCase, enabled), b = grabImage(disabled)
        for (const p of [[3, 3], [18, 18], [36, 18], [60, 18], [enabled.width - 4, enabled.height - 4]])
            verify(Qt.colorEqual(a.pixel(p[0], p[1]), b.pixel(p[0], p[1])), "pixel " + p + " " + a.pixel(p[0], p[1]) + " " + b.pixel(p[0], p[1]))
        mouseClick(disabled, disabled.width - 20, disabled.height / 2)
        wait(0)
        compare(disabled.popup.visible, false)
    }

    function test_faceParts() {
        const control = createTemporaryObject(toolBarListBox, testCase,
            { model: ["Welding with a very long name that does not fit", "Gluing"], currentIndex: 0, source: "qrc:/images/joint.svg" })
        const face = findChild(control, "imageFace")
        const separator = findChild(control, "faceSeparator")
        compare([face.x, face.width, face.height], [0, 36, 36])
        compare([separator.x, separator.width, separator.height], [36, 1, 36])
        verify(Qt.colorEqual(face.color, "#383838"))
        verify(control.contentItem.truncated, "a long text ends in an ellipsis")
        compare(control.contentItem.leftPadding, 45)
        const mark = findChild(control, "cornerMark")
        compare([mark.x + mark.width, mark.y + mark.height], [control.width - 2, control.height - 2])
        open(control)
        verify(Qt.colorEqual(face.color, "#232323"), "down")
        verify(Qt.colorEqual(control.background.color, "#232323"), "down")
        Frames.drawn(testCase, testCase).save(screenshots.path("toolbarlistbox-open"))
        control.popup.close()
        tryCompare(face, "color", Qt.color("#383838"))
    }
}
