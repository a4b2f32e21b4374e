import QtQuick
import QtTest
import vantrel

// The prompt's states, the Apply strip's clicks and its reveal.
TestCase {
    id: testCase
    name: "EditingPromptButton"
    width: 200
    height: 120
    visible: true
    when: windowShown

    Component {
        id: field
        Item {
            width: 160
            height: 50
            property alias prompt: prompt
            property alias beneath: beneath
            property int clicks: 0
            property int beneathClicks: 0
            // What lies under the prompt in its owner.
            MouseArea { id: beneath; anchors.fill: parent; onClicked: parent.beneathClicks++ }
            EditingPromptButton {
                id: prompt
                width: 50
                height: 50
                anchors.right: parent.right
                onClicked: parent.clicks++
            }
        }
    }

    function init() { mouseMove(testCase, 1, testCase.height - 1) }

    function test_states_idleRunningOffering() {
        const f = createTemporaryObject(field, testCase)
        const prompt = f.prompt
        const dots = findChild(prompt, "animationRow")
        const strip = findChild(prompt, "hoverButton")
        compare(prompt.visible, false, "idle hides the button")
        prompt.run = true
        compare(prompt.visible, true)
        compare(dots.visible, true)
        compare(strip.visible, false)
        // The dot row ends 3 px inside the right edge and is 20 px long.
        compare(dots.mapToItem(prompt, 0, 0).x, 50 - 23)
        compare(dots.width, 20)

        mouseMove(prompt, 25, 25)
        tryCompare(prompt, "isHovered", true)
        compare(dots.visible, false)
        compare(strip.visible, true)
        compare(strip.height, 44)
        tryCompare(strip, "width", 50)
        compare(findChild(prompt, "applyText").text, "Apply")

        mouseMove(testCase, 1, testCase.height - 1)
        tryCompare(prompt, "isHovered", false)
        compare(strip.visible, false)
        compare(dots.visible, true)
    }

    function test_disablingWhileRunning_returnsToIdle() {
        const f = createTemporaryObject(field, testCase)
        const prompt = f.prompt
        prompt.run = true
        mouseMove(prompt, 25, 25)
        tryCompare(prompt, "isHovered", true)
        f.enabled = false
        compare(prompt.run, false)
        compare(prompt.isHovered, false)
        compare(prompt.visible, false)
        f.enabled = true
        compare(prompt.run, false, "stays idle until the owner starts it again")
        compare(prompt.visible, false)
    }

    function test_onlyTheStripClicks_theBandsReachWhatIsBeneath() {
        const f = createTemporaryObject(field, testCase)
        const prompt = f.prompt
        prompt.run = true
        mouseMove(prompt, 25, 25)
        tryCompare(findChild(prompt, "hoverButton"), "width", 50)
        mouseClick(prompt, 25, 25)
        compare(f.clicks, 1)
        compare(f.beneathClicks, 0)
        for (const y of [1, 48]) {
            mouseClick(prompt, 25, y)
            compare(f.clicks, 1, "the band at " + y + " emits nothing")
        }
        compare(f.beneathClicks, 2, "both band clicks reached the area beneath")
    }

    function test_reenteringWithin300ms_growsFromWhereItWas() {
        const f = createTemporaryObject(field, testCase)
        const prompt = f.prompt
        const strip = findChild(prompt, "hoverButton")
        prompt.run = true
        mouseMove(prompt, 25, 25)
        tryCompare(strip, "width", 50)
        mouseMove(testCase, 1, testCase.height - 1)
        tryCompare(prompt, "isHovered", false)
        wait(120)
        const partial = strip.width
        verify(partial > 0 && partial < 50, "shrinking out of sight: " + partial)
        mouseMove(prompt, 25, 25)
        tryCompare(prompt, "isHovered", true)
        verify(strip.width > 0, "grows from the partial width, not from 0: " + strip.width)
        tryCompare(strip, "width", 50)
    }

    function test_startedUnderThePointer_offersAtOnce() {
        const f = createTemporaryObject(field, testCase)
        const prompt = f.prompt
        mouseMove(prompt, 25, 25)
        prompt.run = true
        tryCompare(prompt, "isHovered", true)
        compare(findChild(prompt, "animationRow").visible, false)
        compare(findChild(prompt, "hoverButton").visible, true)
        prompt.run = false
        compare(prompt.isHovered, false, "stopping under the pointer clears the hover")

        // Started again with the pointer still there: the pointer's next move
        // over it offers the strip, without leaving and entering again.
        prompt.run = true
        mouseMove(prompt, 30, 28)
        mouseMove(prompt, 35, 30)
        tryCompare(prompt, "isHovered", true, 1000)
        compare(findChild(prompt, "hoverButton").visible, true)
    }
}
