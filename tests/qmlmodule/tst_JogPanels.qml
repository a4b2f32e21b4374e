import QtQuick
import QtTest
import vantrel
import "Frames.js" as Frames

// The joint jog panels against a stand-in joint model: what each gesture
// asks of the model, refused steps, mechanism switches and steady rows.
TestCase {
    id: testCase
    name: "JogPanels"
    width: 700
    height: 400
    visible: true
    when: windowShown

    readonly property var robotLimits: [-170, 170, -120, 120, -170, 170, -180, 180, -125, 125, -360, 360]
    readonly property var robotSubRange: [-100, 100, -100, 100, -100, 100, -100, 100, -100, 100, -100, 100]

    Component {
        id: panelEx
        JogJointSliderEx { width: 600 }
    }
    Component {
        id: group
        JogJointSliderGroup { width: 600 }
    }
    // The signal assistant's reports, in the model's call log.
    Connections {
        target: signalAssistant
        function onJogJointSliderHolded() { jogFake.note("holded") }
        function onJogJointSliderReleased() { jogFake.note("released") }
        function onJogJointSliderInputValueChanged() { jogFake.note("input") }
    }

    function initTestCase() {
        jogFake.define(1, robotLimits, robotSubRange, [0, 10, 20, 30, 40, 50])
        jogFake.define(7, [0, 1000], [100, 900], [500])
    }

    function init() {
        jogFake.setValues(1, [0, 10, 20, 30, 40, 50])
        jogFake.reset()
    }

    function panels_data() {
        return [
            { tag: "JogJointSliderEx", component: panelEx, id: "objId" },
            { tag: "JogJointSliderGroup", component: group, id: "objectId" }
        ]
    }

    function make(data, id, props) {
        const p = props || {}
        p[data.id] = id
        const panel = createTemporaryObject(data.component, testCase, p)
        Frames.drawn(testCase, panel)
        jogFake.reset()
        return panel
    }

    function row(panel, name) { return findChild(panel, name + "SpinBox").parent }

    function calls(prefix) { return jogFake.log.filter((l) => l.startsWith(prefix)) }

    function dragRow(r, fraction) {
        const slider = findChild(r, "slider")
        const y = slider.height / 2
        mousePress(slider, slider.width / 2, y)
        mouseMove(slider, slider.width * (0.5 + fraction / 2), y)
        mouseMove(slider, slider.width * (0.5 + fraction), y)
        mouseRelease(slider, slider.width * (0.5 + fraction), y)
    }

    function typeInto(box, text) {
        const input = findChild(box, "input")
        input.forceActiveFocus()
        input.selectAll()
        for (const k of text)
            keyClick(k)
        keyClick(Qt.Key_Return)
    }

    function test_dragPastTheRightMark_data() { return panels_data() }
    function test_dragPastTheRightMark(data) {
        const panel = make(data, 1)
        const r = row(panel, "Joint1")
        dragRow(r, 0.45)
        compare(r.value, 100, "held at the sub-range's end")
        const steps = calls("setJointValue(")
        verify(steps.length > 0)
        compare(steps[steps.length - 1], "setJointValue(1,100)")
        compare(calls("setJointValueWithCmd"), ["setJointValueWithCmd(1,100)"], "one command per jog")
        compare(jogFake.log[0], "initJogging(0)")
        if (data.tag === "JogJointSliderGroup") {
            compare(jogFake.log[1], "holded")
            compare(jogFake.log[jogFake.log.length - 1], "released")
        }
    }

    function test_refusedStepsReturnToTheLastAccepted_data() { return panels_data() }
    function test_refusedStepsReturnToTheLastAccepted(data) {
        const panel = make(data, 1)
        const r = row(panel, "Joint2")
        const slider = findChild(r, "slider")
        const y = slider.height / 2
        mousePress(slider, slider.width / 2, y)
        mouseMove(slider, slider.width * 0.55, y)
        const accepted = r.value
        verify(accepted > 10)
        jogFake.refuse = true
        mouseMove(slider, slider.width * 0.6, y)
        compare(r.value, accepted)
        mouseRelease(slider, slider.width * 0.6, y)
        compare(r.value, accepted)
        compare(calls("setJointValueWithCmd").length, 1, "a refused step does not end the jog")
    }

    function test_boxEntry_data() { return panels_data() }
    function test_boxEntry(data) {
        const panel = make(data, 1)
        typeInto(findChild(panel, "Joint1SpinBox"), "150")
        const expected = ["initJogging(0)", "setJointValue(1,150)", "setJointValueWithCmd(1,150)"]
        if (data.tag === "JogJointSliderGroup")
            expected.unshift("input")
        compare(jogFake.log, expected, "outside the sub-range, unclamped")

        jogFake.reset()
        jogFake.refuse = true
        typeInto(findChild(panel, "Joint1SpinBox"), "60")
        expected.pop()
        expected[expected.length - 1] = "setJointValue(1,60)"
        compare(jogFake.log, expected, "a refused entry records nothing")
    }

    function test_withoutCommands_data() { return panels_data() }
    function test_withoutCommands(data) {
        const panel = make(data, 1, { useCommand: false })
        dragRow(row(panel, "Joint1"), 0.2)
        typeInto(findChild(panel, "Joint3SpinBox"), "5")
        verify(calls("setJointValue(").length > 1)
        compare(calls("setJointValueWithCmd"), [])
    }

    function test_switchToAOneJointAxis_data() { return panels_data() }
    function test_switchToAOneJointAxis(data) {
        const panel = make(data, 1)
        verify(findChild(panel, "Joint6SpinBox"))
        panel[data.id] = 7
        compare(jogFake.log, ["initData(7)"])
        tryVerify(() => findChild(panel, "Joint2SpinBox") === null)
        const r = row(panel, "Joint1")
        compare([r.from, r.to, r.lower, r.upper, r.value], [0, 1000, 100, 900, 500])
        panel.isExtJoint = true
        verify(findChild(panel, "Axis1SpinBox"))
    }

    function test_updatesKeepTheRows_data() { return panels_data() }
    function test_updatesKeepTheRows(data) {
        const panel = make(data, 1)
        const before = [1, 2, 3, 4, 5, 6].map((j) => row(panel, "Joint" + j))
        for (let k = 1; k <= 10; ++k) {
            jogFake.setValues(1, [k, 10 + k, 20 + k, 30 + k, 40 + k, 50 + k])
            wait(20)
        }
        const after = [1, 2, 3, 4, 5, 6].map((j) => row(panel, "Joint" + j))
        for (let j = 0; j < 6; ++j)
            verify(before[j] === after[j], "row " + (j + 1) + " kept")
        compare(after.map((r) => r.value), [10, 20, 30, 40, 50, 60])
    }

    function test_heldRowIgnoresTheMechanism_data() { return panels_data() }
    function test_heldRowIgnoresTheMechanism(data) {
        const panel = make(data, 1)
        const r = row(panel, "Joint1")
        const slider = findChild(r, "slider")
        mousePress(slider, slider.width / 2, slider.height / 2)
        const held = r.value
        jogFake.setValues(1, [70, 71, 20, 30, 40, 50])
        compare(r.value, held)
        compare(row(panel, "Joint2").value, 71)
        mouseRelease(slider, slider.width / 2, slider.height / 2)
    }

    function test_emptyUntilAMechanism() {
        const ex = createTemporaryObject(panelEx, testCase)
        compare(ex.implicitHeight, ui.paneUnderControlMargin)
        const g = createTemporaryObject(group, testCase)
        compare(g.implicitHeight, 0)
        compare(jogFake.log.filter((l) => l.startsWith("initData")), [])
    }

    // The shown title pushes the rows down: the panel grows by as much, so
    // what follows it starts below the last row.
    function test_aShownTitleMakesRoomForTheRows() {
        const panel = make(panels_data()[0], 1, { titleVisible: true })
        const last = row(panel, "Joint6")
        const bottom = last.mapToItem(panel, 0, last.height).y
        verify(panel.implicitHeight >= bottom, panel.implicitHeight + " < " + bottom)
    }

    function test_groupPassesTheTcpLock() {
        const g = make(panels_data()[1], 1)
        g.setTcpLockStatus(3, true)
        compare(jogFake.log, ["setTcpLockStatus(true,3)"])
    }
}
