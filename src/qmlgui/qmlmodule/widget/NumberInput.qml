import QtQuick
import QtQuick.Controls
import vantrel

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
        root.text = numberInputModel.generateData(root.text, root.maxDecimals, root.maxValue, root.minValue)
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

    // The text follows every change of the owner's value; undefined until
    // the owner sets one.
    Binding on text {
        when: root.bindingValue !== undefined
        value: root.bindingValue
    }

    Connections {
        target: signalAssistant
        function onStopEditingPrompt() { root.stopEditingPrompt() }
    }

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
