import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The reference-target range panel over a model that writes down what the
// panel does, and once over the real range model picking through the tree
// selection: exclusive arming, the middle rows with their "+" and "-", the
// group's height by the number of rows, and a model left armed when the panel
// is hidden or destroyed.
TestCase {
    id: testCase
    name: "TargetRangeSelection"
    width: 420
    height: 420
    visible: true
    when: windowShown

    readonly property string placeholder: "Select a move instruction"
    readonly property int h: ui.paneSingleLineControlHeight

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: panel
        TargetRangeSelection { width: 400 }
    }
    // The range model's members the panel uses; changes and calls are written down.
    Component {
        id: recording
        QtObject {
            property string fromTargetName: testCase.placeholder
            property string toTargetName: testCase.placeholder
            property int targetCount: 0
            property var middleTargetNames: []
            property bool fromActive: false
            property bool toActive: false
            property int activeMiddleIndex: -1
            property var calls: []

            onFromActiveChanged: calls.push("fromActive=" + fromActive)
            onToActiveChanged: calls.push("toActive=" + toActive)
            onActiveMiddleIndexChanged: calls.push("activeMiddleIndex=" + activeMiddleIndex)

            function insertMiddleTarget(index) {
                calls.push("insertMiddleTarget " + index)
                const names = middleTargetNames.slice()
                names.splice(index, 0, testCase.placeholder)
                middleTargetNames = names
            }
            function removeMiddleTarget(index) {
                calls.push("removeMiddleTarget " + index)
                const names = middleTargetNames.slice()
                names.splice(index, 1)
                middleTargetNames = names
            }
        }
    }

    function make(modelProps, panelProps) {
        const model = createTemporaryObject(recording, testCase, modelProps || {})
        const props = panelProps || {}
        props.model = model
        const control = createTemporaryObject(panel, pane, props)
        verify(control)
        Frames.drawn(testCase, control)
        return control
    }
    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function row(control, index) {
        return part(control, "middleTargetRow" + index)
    }
    function input(control, which) {
        return typeof which === "number" ? part(row(control, which), "middleTarget") : part(control, which)
    }
    function takeCalls(model) {
        const calls = model.calls.join("; ")
        model.calls = []
        return calls
    }
    // Waits until the column has laid out its rows.
    function settle(control) {
        tryCompare(part(control, "targetColumn"), "implicitHeight", 2 * h + 4 + control.model.middleTargetNames.length * (h + 4))
    }
    function clickInput(control, which) {
        settle(control)
        mouseClick(part(input(control, which), "selectButton"))
    }
    // Points at `item` until `shown` holds: hover needs a rendered frame.
    function hover(item, x, y, shown) {
        tryVerify(() => {
            mouseMove(item, x, y)
            return shown()
        }, 3000)
    }
    function leave() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }
    function init() { leave() }

    function test_freshModel() {
        const control = make()
        compare(part(control, "fromInput").text, placeholder)
        compare(part(control, "toInput").text, placeholder)
        compare(part(control, "countText").text, "Target Count: 0")
        compare(part(control, "middleTargetRepeater").count, 0)
        tryCompare(part(control, "targetGroup"), "height", 2 * ui.controlGroupPadding + 2 * h + 4)
        // Without middle targets the inputs reach their rows' right edges.
        const from = part(control, "fromInput")
        compare(from.mapToItem(part(control, "targetColumn"), from.width, 0).x, part(control, "targetColumn").width)
        verify(!part(control, "insertAfterFromArea").enabled)
        // The panel declares no functions, and only the properties of its
        // interface: a pane's own names on it cannot be taken.
        for (const name of ["arm", "middleCount", "buttonRightMargin"])
            compare(typeof control[name], "undefined", name)
    }

    function test_armingIsExclusiveAndSetsDataMode() {
        const control = make({ targetCount: 5, middleTargetNames: ["p1", "p2"] }, { enableMidTarget: true })
        const model = control.model
        const steps = [
            { click: "fromInput", from: true, to: false, middle: -1, checked: "fromInput" },
            { click: "toInput", from: false, to: true, middle: -1, checked: "toInput" },
            { click: 1, from: false, to: false, middle: 1, checked: 1 },
            { click: 0, from: false, to: false, middle: 0, checked: 0 },
            { click: "fromInput", from: true, to: false, middle: -1, checked: "fromInput" },
            { click: "toInput", from: false, to: true, middle: -1, checked: "toInput" },
        ]
        for (const step of steps) {
            geometryToolsModel.selectMode = GeometrySelect.Part
            clickInput(control, step.click)
            const what = "after " + step.click
            compare(model.fromActive, step.from, what)
            compare(model.toActive, step.to, what)
            compare(model.activeMiddleIndex, step.middle, what)
            compare(geometryToolsModel.selectMode, GeometrySelect.Data, what)
            for (const other of ["fromInput", "toInput", 0, 1])
                compare(input(control, other).checked, other === step.checked, what + ": " + other)
        }
        // Clicking the armed input disarms it and leaves the mode alone.
        geometryToolsModel.selectMode = GeometrySelect.Part
        takeCalls(model)
        clickInput(control, "toInput")
        compare(takeCalls(model), "toActive=false")
        compare(geometryToolsModel.selectMode, GeometrySelect.Part)

        // The checked row follows the model's active slot, also after clicks.
        clickInput(control, 1)
        clickInput(control, 1)
        compare(model.activeMiddleIndex, -1)
        model.activeMiddleIndex = 0
        compare(input(control, 0).checked, true)
        compare(input(control, 1).checked, false)
        compare(geometryToolsModel.selectMode, GeometrySelect.Data, "a row that becomes checked sets Data")
        model.activeMiddleIndex = 1
        compare(input(control, 0).checked, false)
        compare(input(control, 1).checked, true)
        model.activeMiddleIndex = 5
        compare(input(control, 1).checked, false, "past the last slot no row is checked")
    }

    // Before both ends are set the gap still shows its line and "+" under the
    // pointer, but the "+" cannot be used.
    function test_plusUnderFromNeedsTwoTargetsAndHover_data() {
        return [
            { tag: "no targets", count: 0, enable: true, shown: true, usable: false },
            { tag: "one target", count: 1, enable: true, shown: true, usable: false },
            { tag: "two targets", count: 2, enable: true, shown: true, usable: true },
            { tag: "middle targets off", count: 5, enable: false, shown: false, usable: false },
        ]
    }
    function test_plusUnderFromNeedsTwoTargetsAndHover(data) {
        const control = make({ targetCount: data.count }, { enableMidTarget: data.enable })
        const area = part(control, "insertAfterFromArea")
        const button = part(control, "insertAfterFromButton")
        const line = part(control, "insertAfterFromLine")
        compare(area.height, 4)
        compare(area.enabled, data.count > 1)
        verify(!button.visible && !line.visible, "hidden until hovered")
        compare(part(control, "fromInput").anchors.rightMargin, data.enable ? control.inputRightMargin : 0)
        if (!data.shown) {
            for (let i = 0; i < 5; ++i)
                mouseMove(area, area.width / 2 + i, 2)
            wait(50)
            verify(!button.visible && !line.visible)
            return
        }
        hover(area, area.width / 2, 2, () => button.visible && line.visible)
        // The line runs from the inputs' left edge to the button.
        compare(line.x, ui.controlGroupPadding + control.inlineTextWidth)
        compare(line.x + line.width, button.x)
        // Onto the button, which overhangs the gap: both stay.
        hover(button, button.width / 2, 2, () => button.hovered)
        verify(button.visible && line.visible)
        compare(button.enabled, data.usable)
        mouseClick(button)
        if (!data.usable) {
            compare(takeCalls(control.model), "", "a disabled \"+\" inserts nothing")
            compare(part(control, "middleTargetRepeater").count, 0)
            return
        }
        compare(takeCalls(control.model), "insertMiddleTarget 0")
        tryCompare(part(control, "middleTargetRepeater"), "count", 1)
        compare(part(row(control, 0), "middleText").text, "Mid Target 1:")
        compare(input(control, 0).text, placeholder)
    }

    function test_middleRowButtonsPassTheirIndexes() {
        const control = make({ targetCount: 6, middleTargetNames: ["p1", "p2", "p3"] }, { enableMidTarget: true })
        const model = control.model
        const second = row(control, 1)
        const remove = part(second, "removeMiddleButton")
        verify(!remove.visible)
        hover(second, 40, h / 2, () => remove.visible)
        verify(!part(row(control, 0), "removeMiddleButton").visible)
        mouseClick(remove)
        compare(takeCalls(model), "removeMiddleTarget 1")
        compare(model.middleTargetNames, ["p1", "p3"])
        compare(part(row(control, 1), "middleText").text, "Mid Target 2:")

        // "+" in the gap under slot 0 inserts slot 1.
        leave()
        const gap = part(row(control, 0), "insertAfterMiddleArea")
        const plus = part(row(control, 0), "insertAfterMiddleButton")
        hover(gap, gap.width / 2, 2, () => plus.visible && part(row(control, 0), "insertAfterMiddleLine").visible)
        mouseClick(plus)
        compare(takeCalls(model), "insertMiddleTarget 1")
        compare(model.middleTargetNames, ["p1", placeholder, "p3"])
        compare(part(row(control, 2), "middleText").text, "Mid Target 3:")
    }

    function test_groupHeightsByMiddleRows_data() {
        const rows = []
        for (let n = 0; n <= 6; ++n)
            rows.push({ tag: n + " middle", n: n })
        return rows
    }
    function test_groupHeightsByMiddleRows(data) {
        const names = []
        for (let i = 0; i < data.n; ++i)
            names.push("p" + (i + 1))
        const control = make({ targetCount: 8, middleTargetNames: names }, { enableMidTarget: true })
        const content = 2 * h + 4 + data.n * (h + 4)
        const max = 6 * h + 5 * 4
        tryCompare(part(control, "targetColumn"), "implicitHeight", content)
        tryCompare(part(control, "targetGroup"), "height", 2 * ui.controlGroupPadding + Math.min(content, max))
        compare(part(control, "refScrollBar").visible, data.n >= 5)
        compare(control.height, part(control, "countText").y + part(control, "countText").height)
    }

    // Hiding or taking the panel away leaves the model armed: its owner
    // decides, and a shown panel still shows its input checked.
    function test_hidingOrDestroyingKeepsTheModelArmed_data() {
        return [
            { tag: "From, hidden", arm: "fromInput", end: "hide", flag: "fromActive" },
            { tag: "To, destroyed", arm: "toInput", end: "destroy", flag: "toActive" },
            { tag: "slot, hidden with its parent", arm: 0, end: "hideParent", flag: "activeMiddleIndex" },
            { tag: "slot, destroyed", arm: 0, end: "destroy", flag: "activeMiddleIndex" },
        ]
    }
    function test_hidingOrDestroyingKeepsTheModelArmed(data) {
        const holder = createTemporaryQmlObject("import QtQuick; Item { width: 400; height: 400 }", pane)
        const model = createTemporaryObject(recording, testCase,
                                            { targetCount: 4, middleTargetNames: ["p1"] })
        const control = panel.createObject(holder, { model: model, enableMidTarget: true })
        Frames.drawn(testCase, control)
        clickInput(control, data.arm)
        const armed = data.flag === "activeMiddleIndex" ? 0 : true
        compare(model[data.flag], armed)
        if (data.end === "hide")
            control.visible = false
        else if (data.end === "hideParent")
            holder.visible = false
        else
            control.destroy()
        wait(50)
        compare(model[data.flag], armed, data.tag)
        if (data.end !== "destroy") {
            compare(input(control, data.arm).checked, true)
            control.destroy()
        }
    }

    function test_realModelPicksThroughTheTree() {
        const model = ranges.build(6)
        const control = createTemporaryObject(panel, pane, { model: model, enableMidTarget: true })
        Frames.drawn(testCase, control)
        clickInput(control, "fromInput")
        verify(model.fromActive)
        ranges.select("p0")
        compare(part(control, "fromInput").text, "p0")
        clickInput(control, "toInput")
        verify(!model.fromActive && model.toActive)
        ranges.select("p4")
        compare(part(control, "toInput").text, "p4")
        compare(part(control, "countText").text, "Target Count: 5")

        leave()
        const area = part(control, "insertAfterFromArea")
        const plus = part(control, "insertAfterFromButton")
        hover(area, area.width / 2, 2, () => plus.visible)
        mouseClick(plus)
        tryCompare(part(control, "middleTargetRepeater"), "count", 1)
        clickInput(control, 0)
        compare(model.activeMiddleIndex, 0)
        verify(!model.toActive)
        ranges.select("p2")
        compare(input(control, 0).text, "p2")
        compare(input(control, 0).checked, true, "the slot stays armed after its pick")
        // A second slot before it: the armed number now holds the new row.
        leave()
        hover(area, area.width / 2, 2, () => plus.visible)
        mouseClick(plus)
        tryCompare(part(control, "middleTargetRepeater"), "count", 2)
        compare(model.middleTargetNames, [placeholder, "p2"])
        compare(input(control, 0).checked, true)
        ranges.select("p1")
        compare(model.middleTargetNames, ["p1", "p2"])

        // Hover the gap under the first slot for the picture.
        leave()
        const gap = part(row(control, 0), "insertAfterMiddleArea")
        hover(gap, gap.width / 3, 2, () => part(row(control, 0), "insertAfterMiddleButton").visible)
        Frames.drawn(testCase, pane).save(screenshots.path("target-range-selection"))

        control.destroy()
    }
}
