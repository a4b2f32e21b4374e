import QtQuick
import QtTest
import vantrel

// The tool-bar input's focus look and its one report per finished edit.
TestCase {
    id: testCase
    name: "TInputControl"
    width: 300
    height: 100
    visible: true
    when: windowShown

    Component {
        id: control
        TInputControl { x: 10; y: 10; defaultText: "Search" }
    }
    Component { id: spyComponent; SignalSpy { signalName: "inputEditingFinished" } }
    Item { id: elsewhere; focus: false }

    function test_focusDarkensAndLeavingReportsOnce() {
        const input = createTemporaryObject(control, testCase)
        const spy = createTemporaryObject(spyComponent, testCase, { target: input })
        const field = findChild(input, "textField")
        const background = findChild(input, "textFieldBackground")
        verify(Qt.colorEqual(background.color, "#3B3B3B"))
        verify(Qt.colorEqual(field.placeholderTextColor, field.color), "placeholder looks like text")
        mouseClick(field)
        tryVerify(() => field.activeFocus)
        verify(Qt.colorEqual(background.color, "#303030"))
        keyClick("a")
        elsewhere.forceActiveFocus()
        verify(Qt.colorEqual(background.color, "#3B3B3B"))
        compare(spy.count, 1)
        compare(input.text, "a")
    }

    function test_returnOnEmptyReportsAndWritingTextDoesNot() {
        const input = createTemporaryObject(control, testCase)
        const spy = createTemporaryObject(spyComponent, testCase, { target: input })
        input.text = "set by owner"
        compare(spy.count, 0)
        input.text = ""
        mouseClick(findChild(input, "textField"))
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
    }

    function test_iconTakesTheToolbarSize() {
        const input = createTemporaryObject(control, testCase)
        const img = findChild(input, "img")
        compare(img.width, ui.toolbarImageSize)
        compare(img.x + img.width / 2, 18)
    }
}
