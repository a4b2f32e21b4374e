import QtQuick
import QtTest
import vantrel

// The name field's warning bubble by the name check's verdict, and the
// station name field's clear button.
TestCase {
    id: testCase
    name: "TextInputs"
    width: 320
    height: 200
    visible: true
    when: windowShown

    Component {
        id: nameField
        Rectangle {
            width: 300
            height: 150
            color: ui.paneBgColor
            property alias input: input
            property var acceptedTexts: []
            TTextInput {
                id: input
                objectName: "frameName"
                x: 10
                y: 10
                width: 260
                z: 1
                onAccepted: (text) => parent.acceptedTexts.push(text)
            }
        }
    }

    function field(input) { return findChild(input, "frameName") }
    function border(input) { return field(input).background.border.color }

    function test_eachVerdictGivesItsText_data() {
        return [
            { tag: "Empty", type: NameManager.ErrorType.Empty, text: "Input is empty." },
            { tag: "Keyword", type: NameManager.ErrorType.Keyword, text: "The input is a Ulvar keyword." },
            { tag: "IllegalIdentifier", type: NameManager.ErrorType.IllegalIdentifier, text: "The input contains illegal chars." },
            { tag: "NameExists", type: NameManager.ErrorType.NameExists, text: "The input already exists." }
        ]
    }

    function test_eachVerdictGivesItsText(data) {
        const input = createTemporaryObject(nameField, testCase).input
        const warning = findChild(input, "warning")
        compare(warning.visible, false)
        verify(Qt.colorEqual(field(input).color, ui.contentTextColor))
        verify(Qt.colorEqual(border(input), ui.borderColor))

        input.errorType = data.type
        compare(warning.visible, true)
        compare(warning.text, data.text)
        verify(Qt.colorEqual(field(input).color, ui.warnintBoxColor))
        verify(Qt.colorEqual(border(input), ui.warnintBoxColor))
        compare(warning.y, input.height, "under the field")
        compare(warning.width, input.width, "as wide as the control")

        input.errorType = NameManager.ErrorType.None
        compare(warning.visible, false)
        verify(Qt.colorEqual(field(input).color, ui.contentTextColor))
        verify(Qt.colorEqual(border(input), ui.borderColor))
    }

    function test_verdictFromTheNameCheck_andOtherValues() {
        const input = createTemporaryObject(nameField, testCase).input
        const warning = findChild(input, "warning")
        input.errorType = NameManager.ErrorType.Empty
        input.errorType = NameManager.ErrorType.None
        input.errorType = NameManager.ErrorType.Empty
        compare(warning.text, "Input is empty.", "shown again at once")
        input.errorType = 7
        compare(warning.visible, true, "an unknown verdict still shows the bubble")
        compare(warning.text, "Input is empty.", "with the text it had")
    }

    function test_disabledShowsNoBubble() {
        const input = createTemporaryObject(nameField, testCase).input
        input.errorType = NameManager.ErrorType.NameExists
        input.enabled = false
        compare(findChild(input, "warning").visible, false)
        verify(Qt.colorEqual(field(input).color, ui.disabledTextColor))
        verify(Qt.colorEqual(border(input), ui.borderColor))
        input.enabled = true
        compare(findChild(input, "warning").visible, true)
    }

    function test_fieldFunctionsAndAcceptance() {
        const p = createTemporaryObject(nameField, testCase)
        const input = p.input
        compare(input.height, ui.paneSingleLineControlHeight)
        input.text = "tool"
        input.insert(0, "my")
        compare(input.text, "mytool")
        compare(input.displayText, "mytool")
        field(input).forceActiveFocus()
        keyClick(Qt.Key_1)
        compare(input.text, "mytool1")
        keyClick(Qt.Key_Return)
        compare(p.acceptedTexts, ["mytool1"])
        input.setCursorToBegin()
        compare(field(input).cursorPosition, 0)
        input.clear()
        compare(input.text, "")
    }

    Component {
        id: stationName
        StationNameInput { x: 10; y: 10; width: 200; height: 26 }
    }

    function test_stationName_clearButtonWithTheFirstCharacter() {
        const input = createTemporaryObject(stationName, testCase)
        const clear = findChild(input, "clearButton")
        compare(clear.visible, false)
        input.forceActiveFocus()
        keyClick(Qt.Key_S)
        compare(clear.visible, true)
        compare([clear.width, clear.height], [18, 18])
        compare(clear.x + clear.width, input.width - 6)
        compare(clear.contentItem.status, Image.Ready)
        mouseClick(clear)
        compare(input.text, "")
        compare(clear.visible, false)
    }
}
