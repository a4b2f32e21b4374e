import QtQuick
import QtTest
import vantrel
import "Frames.js" as Frames

// The instruction navigator over a model of the test that steps through a
// list of instruction names and records each call.
TestCase {
    id: testCase
    name: "InstructionNavigator"
    width: 420
    height: 60
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: navigatorModel
        QtObject {
            property var names: ["MoveL Target_10", "MoveJ Target_20", "MoveL Target_30"]
            property int current: 0
            property var calls: []
            readonly property string instName: current >= 0 ? names[current] : ""
            function step(call, to) {
                calls.push(call)
                if (current >= 0)
                    current = Math.max(0, Math.min(names.length - 1, to))
            }
            function navigateToFirstInst() { step("first", 0) }
            function navigateToPreviousInst() { step("previous", current - 1) }
            function navigateToNextInst() { step("next", current + 1) }
            function navigateToLastInst() { step("last", names.length - 1) }
        }
    }
    Component {
        id: navigator
        InstructionNavigator {
            x: 10
            y: 10
            width: 400
        }
    }

    function make(props) {
        const model = createTemporaryObject(navigatorModel, testCase, props || {})
        const bar = createTemporaryObject(navigator, pane, { model: model })
        verify(bar)
        return bar
    }
    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function test_buttonsCallTheModel_AndTheNameFollowsIt() {
        const bar = make()
        const name = part(bar, "instName")
        compare(name.text, "MoveL Target_10")
        compare(name.enabled, false, "the name is shown, not edited")
        Frames.drawn(testCase, pane).save(screenshots.path("instruction-navigator"))
        const clicks = [["nextInstBtn", "next", "MoveJ Target_20"], ["lastInstBtn", "last", "MoveL Target_30"],
                        ["nextInstBtn", "next", "MoveL Target_30"], ["previousInstBtn", "previous", "MoveJ Target_20"],
                        ["firstInstBtn", "first", "MoveL Target_10"]]
        for (const [button, call, shown] of clicks) {
            mouseClick(part(bar, button))
            compare(bar.model.calls[bar.model.calls.length - 1], call)
            compare(name.text, shown, button)
        }
        compare(bar.model.calls.length, clicks.length)
    }

    function test_layout_data() {
        return [
            { tag: "first", button: "firstInstBtn", tip: "First Instruction", image: "first_instruction" },
            { tag: "previous", button: "previousInstBtn", tip: "Previous Instruction", image: "previous_instruction" },
            { tag: "next", button: "nextInstBtn", tip: "Next Instruction", image: "next_instruction" },
            { tag: "last", button: "lastInstBtn", tip: "Last Instruction", image: "last_instruction" },
        ]
    }
    function test_layout(data) {
        const bar = make()
        const buttons = ["firstInstBtn", "previousInstBtn", "nextInstBtn", "lastInstBtn"]
        const button = part(bar, data.button)
        compare(button.width, 24)
        compare(button.height, 24)
        compare(button.tips, data.tip)
        compare(String(button.source), "qrc:/images/" + data.image + ".svg")
        compare(part(button, "picture").status, Image.Ready)
        const index = buttons.indexOf(data.button)
        const right = index === 3 ? bar.width : part(bar, buttons[index + 1]).x - 2
        compare(button.x + button.width, right)
        const name = part(bar, "instName")
        compare(button.y + button.height / 2, name.y + name.height / 2)
        compare(name.x + name.width, part(bar, "firstInstBtn").x - ui.paneControllerMargin)
        compare(bar.height, Math.max(name.height, 24))
    }

    function test_withoutInstruction_AndDisabled() {
        const bar = make({ current: -1 })
        compare(part(bar, "instName").text, "")
        mouseClick(part(bar, "nextInstBtn"))
        compare(bar.model.calls, ["next"])
        compare(part(bar, "instName").text, "", "the model found nothing to step to")

        bar.enabled = false
        for (const name of ["instName", "firstInstBtn", "previousInstBtn", "nextInstBtn", "lastInstBtn"])
            compare(part(bar, name).enabled, false, name)
        mouseClick(part(bar, "lastInstBtn"))
        compare(bar.model.calls, ["next"], "a disabled bar calls nothing")
    }

    // A model whose instruction or operation is gone (an undo took it) still
    // gets every click of an enabled bar: the model's rules decide that
    // nothing moves.
    function test_aModelWithoutInstructionOrOperationKeepsEveryStepEnabled() {
        const bar = make()
        const model = bar.model
        const withFlags = Qt.createQmlObject("import QtQuick; QtObject { property string instName: \"\"; "
                                             + "property bool hasInstruction: false; property bool hasOperation: false; "
                                             + "property var calls: []; function navigateToNextInst() { calls.push(\"next\") } "
                                             + "function navigateToPreviousInst() { calls.push(\"previous\") } "
                                             + "function navigateToFirstInst() { calls.push(\"first\") } "
                                             + "function navigateToLastInst() { calls.push(\"last\") } }", testCase)
        bar.model = withFlags
        for (const name of ["firstInstBtn", "previousInstBtn", "nextInstBtn", "lastInstBtn"]) {
            compare(part(bar, name).enabled, true, name)
            mouseClick(part(bar, name))
        }
        compare(withFlags.calls, ["first", "previous", "next", "last"])
        bar.model = model
        withFlags.destroy()
    }
}
