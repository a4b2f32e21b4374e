import QtQuick
import QtTest
import vantrel

// The numeric field's text rules as typed keys meet them, its confirmation
// and its editing prompt.
TestCase {
    id: testCase
    name: "NumberInput"
    width: 300
    height: 120
    visible: true
    when: windowShown

    Component {
        id: field
        NumberInput {
            x: 10
            y: 10
            width: 200
            height: 30
        }
    }

    SignalSpy { id: acceptedSpy; signalName: "accepted" }

    function make(props) {
        const input = createTemporaryObject(field, testCase, props || {})
        input.forceActiveFocus()
        tryVerify(() => input.cursorVisible)
        return input
    }

    function type(keys) {
        for (const k of keys)
            keyClick(k)
    }

    function prompt(input) { return findChild(input, "editingPromptButton") }

    function test_typedKeys_data() {
        return [
            { tag: "leading zeros", keys: "007", text: "7" },
            { tag: "minus then zero", keys: "-05", text: "-5" },
            { tag: "minus keeps two zeros", keys: "-00", text: "-00" },
            { tag: "point after minus", keys: "-.", text: "-" },
            { tag: "lone point", keys: ".", text: "0." },
            { tag: "sixth digit refused", keys: "123456", text: "12345" },
            { tag: "decimals kept while typing", keys: "1.239", text: "1.239" },
            { tag: "letters refused", keys: "1a2", text: "12" },
            { tag: "seventh decimal refused", keys: "0.1234567", text: "0.123456" }
        ]
    }

    function test_typedKeys(data) {
        const input = make()
        type(data.keys)
        compare(input.text, data.text)
    }

    function test_pastedTexts_data() {
        return [
            { tag: "007", text: "007", shown: "7" },
            { tag: "-.5", text: "-.5", shown: "-5" },
            { tag: ".5", text: ".5", shown: "0.5" },
            { tag: "-12345", text: "-12345", shown: "-1234" }
        ]
    }

    function test_pastedTexts(data) {
        const input = make()
        input.text = data.text
        compare(input.text, data.shown)
    }

    function test_digitTypedInFrontPushesOutTheLast() {
        const input = make()
        type("12345")
        input.cursorPosition = 0
        keyClick("9")
        compare(input.text, "91234")
    }

    function test_confirmation_data() {
        return [
            { tag: "rounded to two decimals", typed: "1.239", text: "1.24" },
            { tag: "not padded", typed: "1.2", text: "1.2" },
            { tag: "empty", typed: "", text: "0" },
            { tag: "trailing point", typed: "5.", text: "5" },
            { tag: "minus zeros kept", typed: "-00.5", text: "-00.5" }
        ]
    }

    function test_confirmation(data) {
        const input = make()
        type(data.typed)
        keyClick(Qt.Key_Return)
        compare(input.text, data.text)
    }

    function test_boundValuesAreClampedOnConfirmation() {
        const input = make({ maxIntegerLength: 8 })
        input.bindingValue = "250000.5"
        input.generateData()
        compare(input.text, "100000")
        input.bindingValue = "-250000"
        input.generateData()
        compare(input.text, "-100000")
    }

    function test_promptRunsWhileTheValueDiffers() {
        const input = createTemporaryObject(field, testCase, { bindingValue: "5" })
        input.forceActiveFocus()
        tryCompare(input, "lastValue", "5.00")
        const button = prompt(input)
        type(".0")
        compare(input.text, "5.0")
        compare(button.run, false)
        keyClick("1")
        compare(button.run, true)
        verify(button.visible)
        keyClick(Qt.Key_Return)
        compare(input.text, "5.01")
        compare(button.run, false)
        compare(input.editingPromptVisible, false)
        compare(input.lastValue, "5.00", "a confirmation keeps the reference")
    }

    function test_promptStops_data() {
        return [
            { tag: "reset to zero", stop: (input) => input.resetToZero(), text: "0" },
            { tag: "signal assistant", stop: (input) => signalAssistant.stopEditingPrompt(), text: "3.5" }
        ]
    }

    function test_promptStops(data) {
        const input = createTemporaryObject(field, testCase, { bindingValue: "3" })
        input.forceActiveFocus()
        tryCompare(input, "lastValue", "3.00")
        input.bindingValue = "3.5"
        compare(prompt(input).run, true)
        data.stop(input)
        compare(input.text, data.text)
        compare(prompt(input).run, false)
        compare(input.lastValue, "3.00")
    }

    // The binding on the text never lets go: an owner's value that becomes
    // undefined does not bring back the text from before it was bound.
    function test_bindingHoldsAlways() {
        const input = createTemporaryObject(field, testCase, { bindingValue: "3" })
        input.text = "8"
        input.bindingValue = undefined
        compare(input.text, "8")
        input.bindingValue = "6"
        compare(input.text, "6")
    }

    function test_disabledPromptStaysHidden() {
        const input = make({ editingPromptEnabled: false })
        type("12")
        compare(prompt(input).run, true)
        compare(prompt(input).visible, false)
    }

    function test_applyConfirmsThenAccepts() {
        const input = make()
        type("2.345")
        acceptedSpy.target = input
        acceptedSpy.clear()
        let textAtAccept = ""
        input.accepted.connect(() => textAtAccept = input.text)
        prompt(input).clicked()
        compare(acceptedSpy.count, 1)
        compare(textAtAccept, "2.35")
    }

    function test_focusEmitsClicked() {
        const input = createTemporaryObject(field, testCase)
        const spy = createTemporaryObject(spyComponent, testCase, { target: input })
        input.forceActiveFocus()
        tryCompare(spy, "count", 1)
    }

    Component { id: spyComponent; SignalSpy { signalName: "clicked" } }

    // Input the field does not take as typed says why under the field, which
    // shows the value used; the note goes with the next edit.
    function test_refusedAndClampedInputSayWhy_data() {
        return [
            { tag: "exponent refused", keys: "1e12", props: {}, text: "112", note: "\u201Ce\u201D cannot be typed" },
            { tag: "above the largest", keys: "150", props: { maxValue: 100 }, text: "100", note: "150 is more than the largest value allowed: 100 is used" },
            { tag: "below the smallest", keys: "-7", props: { minValue: -5 }, text: "-5", note: "-7 is less than the smallest value allowed: -5 is used" },
            { tag: "within the range", keys: "42", props: {}, text: "42", note: "" }
        ]
    }

    function test_refusedAndClampedInputSayWhy(data) {
        const input = make(data.props)
        type(data.keys)
        keyClick(Qt.Key_Return)
        compare(input.text, data.text)
        if (data.note === "") {
            compare(input.note, "")
            return
        }
        verify(input.note.indexOf(data.note) === 0, input.note)
        const note = findChild(input, "inputNote")
        verify(note !== null)
        tryVerify(() => note.opened, 2000, "the note shows under the field")
        keyClick("3")
        compare(input.note, "", "the next edit takes the note away")
    }
}
