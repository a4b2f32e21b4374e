import QtQuick
import QtQuick.Controls
import vantrel

// A one-line field for names and short texts, with a warning bubble under
// it that tells why the name is refused. The owner sets `errorType` from the
// name manager's check; the bubble lies outside the control's height, so
// owners raise the control over what follows it.
Rectangle {
    id: textInput

    property alias text: input.text
    readonly property alias displayText: input.displayText
    property alias cursorVisible: input.cursorVisible
    property alias validator: input.validator
    property alias placeholderText: input.placeholderText
    readonly property alias acceptableInput: input.acceptableInput
    property var errorType: NameManager.ErrorType.None
    // The bubble's text while it shows, for a button that the refusal keeps off.
    readonly property string warningText: warning.visible ? warning.text : ""
    // The room the bubble takes below the field while it shows, for owners
    // that clip what they hold (a fold section).
    readonly property real warningHeight: warning.visible ? warning.height : 0
    // Shown on a hover while the field is off: why it cannot be edited.
    property string offTip: ""
    // The width the field needs to show its hint whole, for owners that size
    // themselves to it.
    readonly property real hintImplicitWidth: Math.ceil(hintMetrics.boundingRect.width) + input.leftPadding
                                              + input.rightPadding + 4

    signal accepted(string text)

    function clear() { input.clear() }
    // Typed, so that C++ callers (the UI automation) find insert(int, QString).
    function insert(pos: int, text: string) { input.insert(pos, text) }
    // Shows a long text from its start.
    function setCursorToBegin() { input.cursorPosition = 0 }

    height: ui.paneSingleLineControlHeight
    color: ui.paneBgColor

    onErrorTypeChanged: {
        switch (Number(errorType)) {
        case NameManager.ErrorType.Empty:
            warning.text = qsTr("Input is empty.")
            break
        case NameManager.ErrorType.Keyword:
            warning.text = qsTr("The input is a Ulvar keyword.")
            break
        case NameManager.ErrorType.IllegalIdentifier:
            warning.text = qsTr("The input contains illegal chars.")
            break
        case NameManager.ErrorType.NameExists:
            warning.text = qsTr("The input already exists.")
            break
        }
    }

    TextMetrics {
        id: hintMetrics
        font: input.font
        text: input.placeholderText
    }

    TextField {
        id: input
        objectName: textInput.objectName
        anchors.fill: parent
        selectByMouse: true
        color: !enabled ? ui.disabledTextColor : warning.visible ? ui.warnintBoxColor : ui.contentTextColor
        selectionColor: ui.inputSelectionColor
        placeholderTextColor: ui.textDimColor
        selectedTextColor: ui.selectedTextColor
        onAccepted: textInput.accepted(text)
        ToolTip.visible: hovered && !enabled && textInput.offTip !== ""
        ToolTip.text: textInput.offTip

        background: Rectangle {
            implicitWidth: 200
            implicitHeight: ui.paneSingleLineControlHeight
            color: ui.paneControlColor
            border.width: 1
            border.color: input.enabled && warning.visible ? ui.warnintBoxColor : ui.borderColor
        }
    }

    WarningBox {
        id: warning
        objectName: "warning"
        anchors.top: input.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: implicitHeight
        color: ui.paneBgColor
        visible: Number(textInput.errorType) !== NameManager.ErrorType.None && textInput.enabled
    }
}
