import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The selection input as panes use it: alone, in an exclusive group, as the
// owner sets it and while disabled.
TestCase {
    id: testCase
    name: "SelectionInput"
    width: 320
    height: 120
    visible: true
    when: windowShown

    Component {
        id: input
        SelectionInput {
            width: 300
            text: "3 Faces"
            property var log: []
            onCheckedChanged: log.push("checked " + checked)
            onClicked: log.push("clicked " + checked)
            onClearBtnClicked: log.push("clear")
        }
    }

    Component { id: exclusive; ButtonGroup {} }

    function parts(control) {
        return { select: findChild(control, "selectButton"), clear: findChild(control, "clearButton") }
    }

    function test_geometryWithAndWithoutTheClearButton() {
        const control = createTemporaryObject(input, testCase)
        const p = parts(control)
        compare(control.height, ui.paneSingleLineControlHeight)
        compare(p.select.width, 300)
        compare(p.clear.width, 0)
        compare(p.clear.visible, false)
        control.clearBtnVisible = true
        compare(p.clear.width, 50)
        compare(p.clear.x + p.clear.width, 300)
        compare(p.select.x + p.select.width, 300 - 56)
    }

    function test_faceAndBorderFollowChecked() {
        const control = createTemporaryObject(input, testCase, { clearBtnVisible: true })
        for (const state of [{ checked: false, face: "#727272", border: "#666666" },
                             { checked: true, face: "#AB6528", border: "#EF7E18" }]) {
            control.checked = state.checked
            const image = Frames.drawn(testCase, control)
            verify(Qt.colorEqual(image.pixel(3, 3), state.face), "face " + image.pixel(3, 3))
            verify(Qt.colorEqual(image.pixel(0, 12), state.border), "border " + image.pixel(0, 12))
        }
    }

    function test_everyClickFlipsOnce_andAnnouncesItAfterTheChange() {
        const control = createTemporaryObject(input, testCase)
        for (let i = 0; i < 3; ++i)
            mouseClick(control, 20, 10)
        compare(control.checked, true)
        compare(control.log, ["checked true", "clicked true", "checked false", "clicked false",
                              "checked true", "clicked true"])
    }

    function test_ownersAssignmentNeverClicks() {
        const control = createTemporaryObject(input, testCase, { checked: true })
        control.checked = false
        control.checked = true
        compare(control.log, ["checked true", "checked false", "checked true"])
        mouseClick(control, 20, 10)
        compare(control.checked, false, "a click after assignments still flips once")
    }

    function test_group_checkingOneUnchecksTheOtherWithoutItsClick() {
        const group = createTemporaryObject(exclusive, testCase)
        const a = createTemporaryObject(input, testCase, { group: group })
        const b = createTemporaryObject(input, testCase, { group: group, y: 40 })
        b.checked = true
        mouseClick(a, 20, 10)
        compare(a.checked, true)
        compare(b.checked, false)
        compare(b.log, ["checked true", "checked false"])
        mouseClick(a, 20, 10)
        compare([a.checked, b.checked], [false, false], "clicking the checked input leaves none checked")
        a.group = null
        a.checked = true
        b.checked = true
        compare(a.checked, true, "out of the group, checking another unchecks nothing")
    }

    function test_clearButton_leavesCheckedAlone() {
        const control = createTemporaryObject(input, testCase, { clearBtnVisible: true, checked: true })
        control.log = []
        mouseClick(control, 280, 10)
        compare(control.log, ["clear"])
        compare(control.checked, true)
    }

    function test_disabled_isFadedAndInert() {
        const control = createTemporaryObject(input, testCase, { clearBtnVisible: true, enabled: false })
        const p = parts(control)
        compare(p.select.opacity, 0.66)
        compare(p.clear.opacity, 1)
        mouseClick(control, 20, 10)
        mouseClick(control, 280, 10)
        compare(control.checked, false)
        compare(control.log, [])
    }

    function test_valueSlot() {
        const control = createTemporaryObject(input, testCase)
        compare(control.value, undefined)
        compare(control.getValue(), undefined)
        parts(control).select.setValue(42)
        compare(control.value, 42)
        control.setValue("frame")
        compare(parts(control).select.getValue(), "frame")
    }

    function test_longCaptionIsCut() {
        const control = createTemporaryObject(input, testCase, { width: 80, text: "A very long name of a picked object" })
        verify(parts(control).select.contentItem.truncated)
    }
}
