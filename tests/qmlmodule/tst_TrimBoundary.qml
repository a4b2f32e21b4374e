import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import moduletest
import "Frames.js" as Frames

// The trim-boundary panel over a model that writes down what the panel does,
// and once over the real trim model taking face clicks: picking on and off,
// Clear, the five-row frame with its scroll handle, and picking that only
// the user or the shared group switches off.
TestCase {
    id: testCase
    name: "TrimBoundary"
    width: 340
    height: 320
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: panel
        TrimBoundary { width: 320 }
    }
    Component { id: recording; RecordingTrimModel {} }
    Component { id: real; TrimBoundaryModel {} }

    function points(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push("(" + i + ", " + (i * 2.5) + ", -" + i + ")")
        return rows
    }
    function make(rows) {
        const model = createTemporaryObject(recording, testCase, { rows: rows || [] })
        const control = createTemporaryObject(panel, pane, { model: model })
        verify(control)
        Frames.drawn(testCase, control)
        return control
    }
    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function takeCalls(model) {
        const calls = model.calls.join("; ")
        model.calls = []
        return calls
    }
    function toggle(control) {
        mouseClick(part(part(control, "pointSelection"), "selectButton"))
    }

    function test_checkingSetsFaceModeThenPicking() {
        const control = make(points(2))
        const model = control.model
        geometryToolsModel.selectMode = GeometrySelect.Part
        let modeWhenWritten = -1
        model.checkedChanged.connect(() => modeWhenWritten = geometryToolsModel.selectMode)
        toggle(control)
        compare(takeCalls(model), "pointSelectionChecked=true")
        compare(modeWhenWritten, GeometrySelect.Face, "the mode is set first")
        compare(part(control, "pointSelection").text, "Points")

        geometryToolsModel.selectMode = GeometrySelect.Part
        toggle(control)
        compare(takeCalls(model), "pointSelectionChecked=false")
        compare(geometryToolsModel.selectMode, GeometrySelect.Part, "unchecking leaves the mode")
        compare(part(control, "pointList").count, 2, "unchecking keeps the rows")
    }

    function test_clearAlwaysClears_data() {
        return [
            { tag: "unchecked", checked: false },
            { tag: "checked", checked: true },
        ]
    }
    function test_clearAlwaysClears(data) {
        const control = make(points(3))
        if (data.checked)
            toggle(control)
        takeCalls(control.model)
        mouseClick(part(part(control, "pointSelection"), "clearButton"))
        compare(takeCalls(control.model), "clearPoints")
        compare(part(control, "pointList").count, 0)
        compare(part(control, "pointSelection").checked, data.checked)
    }

    function test_frameAndScrollHandle_data() {
        return [
            { tag: "five points", count: 5, handle: false },
            { tag: "six points", count: 6, handle: true },
            { tag: "twelve points", count: 12, handle: true },
        ]
    }
    function test_frameAndScrollHandle(data) {
        const control = make(points(data.count))
        const frame = part(control, "pointListRect")
        const list = part(control, "pointList")
        compare(frame.height, 5 * ui.paneSingleLineControlHeight)
        compare(list.count, data.count)
        const scroll = part(control, "pointListScroll")
        tryCompare(scroll.contentItem, "visible", data.handle)
        compare(list.currentIndex, -1)
        compare(list.boundsBehavior, Flickable.StopAtBounds)
        // No row is highlighted, whatever is clicked.
        mouseClick(list, 30, 10)
        compare(list.currentIndex, -1)
        tryVerify(() => list.itemAtIndex(1) !== null)
        verify(Qt.colorEqual(list.itemAtIndex(0).color, frame.color))
        compare(findChild(list.itemAtIndex(1), "pointText").text, points(data.count)[1])
    }

    // Only the user or the shared group switches picking off.
    function test_hidingOrDestroyingKeepsPicking_data() {
        return [
            { tag: "hidden", end: "hide" },
            { tag: "destroyed", end: "destroy" },
        ]
    }
    function test_hidingOrDestroyingKeepsPicking(data) {
        const model = createTemporaryObject(recording, testCase)
        const control = panel.createObject(pane, { model: model })
        Frames.drawn(testCase, control)
        toggle(control)
        compare(model.pointSelectionChecked, true)
        takeCalls(model)
        if (data.end === "hide")
            control.visible = false
        else
            control.destroy()
        wait(50)
        compare(model.pointSelectionChecked, true)
        compare(takeCalls(model), "", "not told anything")
        if (data.end === "hide") {
            compare(part(control, "pointSelection").checked, true)
            control.destroy()
        }
    }

    function test_realModelTakesFaceClicksWhileChecked() {
        const model = createTemporaryObject(real, testCase)
        const group = createTemporaryQmlObject("import QtQuick.Controls; ButtonGroup {}", testCase)
        const control = createTemporaryObject(panel, pane, { model: model, group: group })
        Frames.drawn(testCase, control)
        ranges.clickFace(1, 2, 3)
        compare(model.rowCount(), 0, "not picking yet")
        toggle(control)
        verify(model.pointSelectionChecked)
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
        const clicked = [[1, 2, 3], [12.5, -3, 0], [0.25, 40, 7], [100, 200, 300], [-1, -2, -3], [5, 5, 5]]
        for (const p of clicked)
            ranges.clickFace(p[0], p[1], p[2])
        const list = part(control, "pointList")
        compare(list.count, 6)
        tryVerify(() => list.itemAtIndex(1) !== null)
        compare(findChild(list.itemAtIndex(1), "pointText").text, "(12.5, -3, 0)")
        tryCompare(part(control, "pointListScroll").contentItem, "visible", true)
        grabImage(pane).save(screenshots.path("trim-boundary"))

        // Another input of the shared group switches picking off; rows stay.
        const other = createTemporaryQmlObject("import QtQuick.Controls; Button { checkable: true }", testCase)
        other.ButtonGroup.group = group
        other.checked = true
        verify(!model.pointSelectionChecked)
        ranges.clickFace(9, 9, 9)
        compare(list.count, 6)
        mouseClick(part(part(control, "pointSelection"), "clearButton"))
        compare(list.count, 0)

        // Points picked while the list is collapsed are there when it opens.
        toggle(control)
        verify(model.pointSelectionChecked)
        control.expanded = false
        ranges.clickFace(1, 1, 1)
        compare(model.rowCount(), 1)
        control.expanded = true
        tryCompare(list, "count", 1)
        verify(part(control, "pointSelection").checked)
    }
}
