import QtQuick
import QtTest
import vantrel

// The plain slider's wheel and badge, and the value-box rows: they report
// user gestures only, and a box entry is only offered.
TestCase {
    id: testCase
    name: "Sliders"
    width: 600
    height: 200
    visible: true
    when: windowShown

    Component {
        id: plain
        TSlider { x: 20; y: 40; color: ui.paneBgColor }
    }
    Component {
        id: sliderEx
        TSliderEx { x: 10; y: 10; width: 500; color: ui.paneBgColor; text: "Joint1"; from: -100; to: 100; lower: -50; upper: 50 }
    }
    Component {
        id: jointSlider
        JointSlider { x: 10; y: 10; width: 500; text: "Joint3"; from: -100; to: 100; lower: -50; upper: 50 }
    }
    // Every report of a row, in order, as "signal(value)".
    function record(row) {
        const calls = []
        for (const name of ["handleHolded", "handleMoved", "handleReleased", "inputValueChanged"])
            row[name].connect((v) => calls.push(name + "(" + Number(v).toFixed(2) + ")"))
        return calls
    }

    function typeInto(box, text) {
        const input = findChild(box, "input")
        input.forceActiveFocus()
        input.selectAll()
        for (const k of text)
            keyClick(k)
        keyClick(Qt.Key_Return)
    }

    function test_wheelStepsStopAtTheEnds_data() {
        return [
            { tag: "range 1 up at the top", from: 0, to: 1, value: 0.995, delta: 120, result: 1, second: 1 },
            { tag: "range 128 down", from: 0, to: 128, value: 64, delta: -120, result: 63, second: 62 },
            { tag: "range 10 down at the bottom", from: 0, to: 10, value: 0.05, delta: -120, result: 0, second: 0 },
            { tag: "empty range", from: 5, to: 5, value: 5, delta: 120, result: 5, second: 5 }
        ]
    }

    function test_wheelStepsStopAtTheEnds(data) {
        const s = createTemporaryObject(plain, testCase, { from: data.from, to: data.to, value: data.value })
        mouseWheel(s, 94, 6, 0, data.delta)
        fuzzyCompare(s.value, data.result, 1e-9)
        mouseWheel(s, 94, 6, 0, data.delta)
        fuzzyCompare(s.value, data.second, 1e-9)
    }

    // The wheel assigns `value` even when it does not move it, which ends an
    // owner's binding; the owner's model still receives every full value.
    function test_horizontalWheelEndsTheOwnersBinding() {
        const s = createTemporaryObject(plain, testCase, { from: 0, to: 10 })
        const owner = createTemporaryObject(ownerComponent, testCase)
        s.value = Qt.binding(() => owner.model)
        owner.model = 3.14159
        compare(s.value, 3.14159)
        mouseWheel(s, 94, 6, 120, 0)
        compare(s.value, 3.14159)
        owner.model = 7
        compare(s.value, 3.14159, "no longer bound")
    }

    Component { id: ownerComponent; QtObject { property real model: 0 } }

    function test_badgeRoundsWhileTheValueKeepsItsPrecision() {
        const s = createTemporaryObject(plain, testCase, { from: 0, to: 1, value: 0.125 })
        compare(findChild(s, "valueText").text, "0.13")
        compare(s.value, 0.125)
        compare(s.getValue(), 0.13)
        compare(findChild(s, "toText").text, "1")
        compare(s.width, 188)
        compare(s.height, 12)
    }

    function test_disabledSliderIgnoresInput() {
        const s = createTemporaryObject(plain, testCase, { from: 0, to: 10, value: 5, enabled: false })
        mouseWheel(s, 94, 6, 0, 120)
        mouseClick(s, 180, 6)
        compare(s.value, 5)
        verify(Qt.colorEqual(findChild(s, "valueText").color, "#333333"))
        verify(Qt.colorEqual(findChild(s, "fromText").color, ui.disabledTextColor))
    }

    function test_rowsReportGesturesOnly_data() {
        return [ { tag: "TSliderEx", component: sliderEx }, { tag: "JointSlider", component: jointSlider } ]
    }

    function test_rowsReportGesturesOnly(data) {
        const row = createTemporaryObject(data.component, testCase)
        const calls = record(row)
        row.value = 20
        compare(calls, [], "a write reports nothing")

        const slider = findChild(row, "slider")
        mousePress(slider, slider.width / 2, slider.height / 2)
        mouseMove(slider, slider.width * 0.75, slider.height / 2)
        mouseRelease(slider, slider.width * 0.75, slider.height / 2)
        verify(calls.length >= 3)
        verify(calls[0].startsWith("handleHolded("))
        verify(calls[1].startsWith("handleMoved("))
        verify(calls[calls.length - 1].startsWith("handleReleased("))
        verify(calls.every((c) => !c.startsWith("inputValueChanged")), "a drag is no box entry")

        const dragged = row.value
        calls.length = 0
        const box = findChild(row, row.text + "SpinBox")
        typeInto(box, "150")
        compare(calls, ["inputValueChanged(100.00)"], "offered clamped to the range")
        compare(row.value, dragged, "only offered: the slider stays")
        compare(box.value, Number(dragged.toFixed(2)))
        typeInto(box, box.text)
        compare(calls.length, 1, "the shown value again offers nothing")
    }

    function test_boxNameFollowsTheLabel() {
        const row = createTemporaryObject(jointSlider, testCase)
        verify(findChild(row, "Joint3SpinBox"))
        row.text = "Axis1"
        verify(findChild(row, "Axis1SpinBox"))
    }

    function test_heldJointSliderIgnoresPos() {
        const row = createTemporaryObject(jointSlider, testCase, { pos: 10 })
        const slider = findChild(row, "slider")
        row.handleHolded.connect(() => verify(!row.isHolded, "handlers see the state before the press"))
        mousePress(slider, slider.width / 2, slider.height / 2)
        verify(row.isHolded)
        const held = row.value
        row.pos = 80
        compare(row.value, held)
        mouseRelease(slider, slider.width / 2, slider.height / 2)
        verify(!row.isHolded)
        compare(row.value, held, "a dropped pos is not applied later")
        row.pos = 500
        compare(row.value, 100, "the nearer end")
        row.pos = -500
        compare(row.value, -100)
    }

    function test_disabledJointSliderTakesNoInput() {
        const row = createTemporaryObject(jointSlider, testCase, { pos: 10, enabled: false })
        const calls = record(row)
        const slider = findChild(row, "slider")
        mouseClick(slider, slider.width * 0.9, slider.height / 2)
        compare(row.value, 10)
        compare(calls, [])
        verify(Qt.colorEqual(findChild(row, "fromText").color, ui.contentTextColor), "limit numbers keep their colour")
    }

    function test_marksOnAnEmptyRange() {
        const ex = createTemporaryObject(sliderEx, testCase)
        verify(findChild(ex, "lowerTick").visible)
        ex.from = 0
        ex.to = 0
        verify(!findChild(ex, "lowerTick").visible)
        verify(!findChild(ex, "band").visible)
        verify(!findChild(ex, "fromText").visible)
        ex.value = 0
        compare(findChild(ex, "Joint1SpinBox").value, 0, "the box keeps working")

        const row = createTemporaryObject(jointSlider, testCase)
        const from = findChild(row, "fromPoint").x
        const to = findChild(row, "toPoint").x
        verify(to - from > 80)
        row.to = row.from
        compare(findChild(row, "fromPoint").x, from, "marks keep their last place")
        compare(findChild(row, "toPoint").x, to)
        compare(findChild(row, "band").width, 80)
    }

    // One write moves both limits: the marks follow the state after it, or
    // stay where they were while that state puts them 80 px apart or closer.
    function test_jointSliderMarksNeverMixTwoStates() {
        const row = createTemporaryObject(jointSlider, testCase)
        const slider = findChild(row, "slider")
        const from = findChild(row, "fromPoint")
        const to = findChild(row, "toPoint")
        const writes = [ ["from", -1000], ["from", -100], ["to", 1000], ["to", 100], ["from", -60],
                         ["upper", 99], ["lower", -59], ["to", 10000], ["to", 100], ["from", -100] ]
        for (const [name, v] of writes) {
            const before = [from.x, to.x]
            row[name] = v
            const lowerX = slider.leftPadding + row.getXPosition(row.lower)
            const upperX = slider.leftPadding + row.getXPosition(row.upper)
            const expected = upperX - lowerX > 80 ? [lowerX, upperX] : before
            fuzzyCompare(from.x, expected[0], 1e-6, name + " = " + v)
            fuzzyCompare(to.x, expected[1], 1e-6, name + " = " + v)
        }
    }

    function test_wideJointSliderMarksAtTheTrackEnds() {
        const row = createTemporaryObject(jointSlider, testCase, { lower: -100, upper: 100 })
        const slider = findChild(row, "slider")
        compare(findChild(row, "fromPoint").x, slider.leftPadding)
        compare(findChild(row, "toPoint").x, slider.leftPadding + slider.width)
    }
}
