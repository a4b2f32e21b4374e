import QtQuick
import QtQuick.Controls
import vantrel
import "internal"

// A plain numeric field. Every text rule (what a keystroke turns the text
// into, comparing, rounding and clamping a confirmed text) belongs to
// `numberInputModel`; the field only decides when each rule runs. The
// editing prompt runs while the typed value differs from the one the field
// held when editing began.
TextField {
    id: root

    property int maxDecimals: 2
    property int maxIntegerLength: 5
    property double maxValue: 100000.0
    property double minValue: -100000.0
    property string lastValue: "0"
    property bool editingPromptEnabled: true
    property bool editingPromptVisible: true
    property var bindingValue
    // Why the field shows another value than the one typed, or did not take
    // a key; shown under the field until the next edit.
    property string note: ""
    // What the validator lets through, to tell a refused key.
    readonly property var typedPattern: /^-?\d*(?:[.,]\d{0,6})?$/

    signal clicked()

    function resetToZero() {
        root.text = "0"
        stopEditingPrompt()
    }

    function runEditingPrompt() {
        editingPromptButton.run = true
        root.editingPromptVisible = true
    }

    function stopEditingPrompt() {
        editingPromptButton.run = false
        root.editingPromptVisible = false
    }

    function generateData() {
        const typed = root.text
        root.text = numberInputModel.generateData(typed, root.maxDecimals, root.maxValue, root.minValue)
        // Said only for a value the user typed.
        const value = root.typedSinceConfirmed ? Number(typed.replace(",", ".")) : NaN
        root.typedSinceConfirmed = false
        if (value > root.maxValue)
            root.note = qsTr("%1 is more than the largest value allowed: %2 is used").arg(typed).arg(root.text)
        else if (value < root.minValue)
            root.note = qsTr("%1 is less than the smallest value allowed: %2 is used").arg(typed).arg(root.text)
        stopEditingPrompt()
    }

    clip: true
    selectByMouse: true
    color: enabled ? ui.contentTextColor : ui.disabledTextColor
    selectionColor: ui.inputSelectionColor
    selectedTextColor: ui.selectedTextColor
    placeholderTextColor: ui.placeholderTextColor

    // A fixed literal, never a binding on maxDecimals: a validator that is
    // briefly invalid lets an input method's full stop through.
    validator: RegularExpressionValidator { regularExpression: /^-?\d*(?:[.,]\d{0,6})?$/ }

    // A key the validator will refuse is said so, not dropped in silence
    // ("1e12" would otherwise read as 112).
    Keys.onPressed: (event) => {
        event.accepted = false
        if (root.readOnly || event.text.length !== 1 || event.text < " "
                || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return
        const start = root.selectedText !== "" ? root.selectionStart : root.cursorPosition
        const end = root.selectedText !== "" ? root.selectionEnd : root.cursorPosition
        if (root.typedPattern.test(root.text.slice(0, start) + event.text + root.text.slice(end)))
            return
        root.typedSinceConfirmed = true
        root.note = qsTr("\u201C%1\u201D cannot be typed here: a number takes digits, one point and a leading minus, with at most six decimals").arg(event.text)
    }
    // A note stays through the edit it belongs to and goes with the next one.
    property bool typedSinceConfirmed: false
    onTextEdited: {
        if (!root.typedSinceConfirmed)
            root.note = ""
        root.typedSinceConfirmed = true
    }

    background: Rectangle {
        border.color: ui.borderColor
        color: ui.paneControlColor
    }

    // Formatting repeats on its own result until the text holds still; the
    // inner run has then already decided the prompt.
    onTextChanged: {
        const formatted = numberInputModel.formatNumericInput(root.text, root.maxIntegerLength, root.maxDecimals)
        if (formatted !== root.text) {
            root.text = formatted
            return
        }
        if (numberInputModel.isValueChanged(root.text, root.lastValue, root.maxDecimals))
            runEditingPrompt()
        else
            stopEditingPrompt()
    }

    onCursorVisibleChanged: {
        if (!cursorVisible)
            return
        root.clicked()
        root.lastValue = numberInputModel.normalizeValue(root.text, root.maxDecimals)
    }

    onEditingFinished: generateData()

    // The text follows every change of the owner's value, also after the
    // user or the field itself wrote the text.
    Binding on text {
        when: true
        value: root.bindingValue
    }

    Connections {
        target: signalAssistant
        function onStopEditingPrompt() { root.stopEditingPrompt() }
    }

    InputNote { text: root.note }

    EditingPromptButton {
        id: editingPromptButton
        objectName: "editingPromptButton"
        height: 50
        width: height
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.editingPromptEnabled && root.editingPromptVisible
        onClicked: {
            root.generateData()
            root.accepted()
        }
    }
}
