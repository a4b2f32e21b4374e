import QtQuick
import QtQuick.Controls
import vantrel
import "internal"

// The numeric field every number entry builds on. It takes a plain number
// or a formula (+ - * / and a trailing %), keeps a live reading of what is
// typed in `editingValue`, and commits the reading, clamped to the range,
// on Return, Enter or loss of focus. The root type decides which values
// are taken; the text always shows `value` again after a change or a
// confirmation.
TSpinBoxWrapper {
    id: root

    readonly property alias text: input.text
    readonly property alias editingValue: input.editingValue
    readonly property alias acceptableInput: input.acceptableInput
    property bool editable: true
    property bool isValid: input.text === root.shownText(root.value)
    readonly property bool isFocused: input.activeFocus
    property alias fontSize: input.font.pixelSize
    property int textLeftMargin: ui.paneTextLeftPadding
    property bool percentage: false
    property bool formulaEnabled: true
    formulaValidator.formulaEnabled: formulaEnabled
    formulaValidator.decimals: decimals
    formulaValidator.bottom: ui.bottomDouble
    formulaValidator.top: ui.topDouble
    formulaValidator.bottomInt: ui.bottomInt
    formulaValidator.topInt: ui.topInt
    property color borderOverride: "transparent"
    // Why the field shows another value than the one typed, or did not take
    // a key; shown under the field until the next edit. Owners that refuse
    // a value in `tryValue` say why with showNote.
    property string note: ""
    // False: the owner shows the note in its own layout, where it pushes
    // what follows down instead of lying over it.
    property bool notePopup: true

    // The item that had the focus when the note came; the note goes once the
    // focus moves on, so that it never stays over another field in use.
    property Item noteFocusItem: null
    onNoteChanged: noteFocusItem = note !== "" && Window.window ? Window.window.activeFocusItem : null
    Connections {
        target: root.note !== "" ? root.Window.window : null
        function onActiveFocusItemChanged() {
            if (root.Window.window && root.Window.window.activeFocusItem !== root.noteFocusItem)
                root.note = ""
        }
    }

    signal inputClicked()
    signal cursorLost()

    function setFocus() { input.forceActiveFocus() }
    function showNote(text) { root.note = text }
    function clearNote() { root.note = "" }
    // Bounds in the words of the note.
    function rangeText() { return qsTr("%1 to %2").arg(root.shownText(root.from)).arg(root.shownText(root.to)) }
    function clear() { input.clear() }

    function setEditingValue(v) {
        if (vtl.fuzzyEqual(v, input.editingValue, root.decimals))
            return
        replaceText(Number(v).toFixed(root.decimals))
    }

    // The text as `value` is shown; a percentage shows (value × 100) with
    // two decimals fewer, never fewer than none.
    function shownText(v) {
        if (root.percentage)
            return (v * 100).toFixed(Math.max(root.decimals - 2, 0)) + "%"
        return v.toFixed(root.decimals)
    }

    function rounded(v) { return Number(v.toFixed(root.decimals)) }

    // A plain number: optional sign, digits with an optional point, optional "%".
    function isPlainNumber(str) { return /^[-+]?(\d+\.?\d*|\.\d+)%?$/.test(str) }

    function calculateResult(str) {
        if (root.isPlainNumber(str)) {
            const percent = str.indexOf("%") >= 0
            const number = Number(str.replace("%", ""))
            input.editingValue = rounded(percent ? number * 0.01 : number)
            return
        }
        // A formula that ends with an operator is not finished: keep the reading.
        if (!/[0-9.%]$/.test(str))
            return
        const result = root.readFormula(str)
        if (result.ok)
            input.editingValue = rounded(result.value)
        else
            console.log("计算错误:" + result.error)
    }

    function readText() {
        const str = input.text
        if (str === "")
            input.editingValue = 0
        else if (root.formulaEnabled)
            calculateResult(str)
        else {
            // Number() reads "." as the point whatever the locale.
            const number = Number(str)
            input.editingValue = isNaN(number) ? 0 : number
        }
    }

    function replaceText(str) {
        input.clear()
        input.insert(0, str)
        readText()
    }

    function confirm() {
        let v = input.editingValue
        if (v < root.from || v > root.to) {
            const typed = input.editingValue
            v = v < root.from ? root.from : root.to
            // Said only for a value the user typed.
            if (input.text !== root.shownText(root.value))
                root.note = qsTr("%1 is outside %2: %3 is used").arg(root.shownText(typed)).arg(root.rangeText())
                            .arg(root.shownText(v))
        }
        input.editingValue = v
        input.typedSinceConfirmed = false
        root.setValue(v)
        // Puts the formatted value back, also when nothing was taken.
        root.valueChanged()
    }

    function stepBy(delta) {
        root.setValue(Number((root.value + delta).toFixed(root.decimals)))
        root.setFocus()
    }

    tryValue: function(v) { root.setValue(v) }
    // Made by the root type only for a field with a tip: most fields never need one.
    tipArea: Component {
        MouseArea {
            id: textArea
            // Beneath the text and the buttons, as if it came first in the frame.
            parent: frame
            z: -1
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton

            ToolTip {
                x: 0
                y: frame.height + 2
                text: root.tipText
                visible: textArea.containsMouse && root.tipText !== ""
                delay: 500
            }
        }
    }

    implicitHeight: ui.paneSingleLineControlHeight

    Rectangle {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        border.width: 1
        border.color: !Qt.colorEqual(root.borderOverride, "transparent") ? root.borderOverride
                      : root.selected ? "#EF7E19" : ui.borderColor
        color: ui.paneControlColor

        TextInput {
            id: input
            objectName: "input"

            property real editingValue: 0.0

            anchors.left: parent.left
            anchors.leftMargin: root.textLeftMargin
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: btnsRect.left
            horizontalAlignment: TextInput.AlignLeft
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            autoScroll: false
            maximumLength: root.formulaEnabled ? 100 : 10
            readOnly: !root.editable
            enabled: root.enabled
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            selectByMouse: true
            color: enabled ? ui.contentTextColor : ui.disabledTextColor
            selectionColor: ui.inputSelectionColor
            selectedTextColor: ui.selectedTextColor

            // One validator for both readings: formula entry, or a plain number.
            validator: root.formulaValidator
            text: root.shownText(root.value)

            // A note stays through the edit it belongs to and goes with the next one.
            property bool typedSinceConfirmed: false
            onTextEdited: {
                if (!typedSinceConfirmed)
                    root.note = ""
                typedSinceConfirmed = true
                root.readText()
            }
            // A key the validator will refuse is said so, not dropped in silence
            // ("1e12" would otherwise read as 112).
            Keys.onPressed: (event) => {
                event.accepted = false
                if (input.readOnly || event.text.length !== 1 || event.text < " "
                        || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
                    return
                const start = input.selectedText !== "" ? input.selectionStart : input.cursorPosition
                const end = input.selectedText !== "" ? input.selectionEnd : input.cursorPosition
                const candidate = input.text.slice(0, start) + event.text + input.text.slice(end)
                if (candidate.length <= input.maximumLength && root.formulaValidator.accepts(candidate))
                    return
                input.typedSinceConfirmed = true
                if (candidate.length > input.maximumLength)
                    root.note = qsTr("No more characters fit in this field")
                else
                    root.note = root.formulaEnabled
                            ? qsTr("\u201C%1\u201D cannot be typed here: enter a number or a formula with + - * / and %").arg(event.text)
                            : qsTr("\u201C%1\u201D cannot be typed here: enter a number of at most %2 decimals").arg(event.text).arg(root.decimals)
            }
            onEditingFinished: root.confirm()
            onCursorVisibleChanged: {
                if (cursorVisible && !readOnly) {
                    autoScroll = true
                    root.inputClicked()
                } else if (!cursorVisible) {
                    autoScroll = false
                    root.cursorLost()
                }
            }
            // After the confirmation that the focus loss brings: an empty
            // field or an unconfirmed formula shows "0"; `value` stays.
            onActiveFocusChanged: {
                if (activeFocus)
                    return
                if (text === "" || (!root.percentage && !root.isPlainNumber(text)))
                    root.replaceText("0")
            }
        }

        InputNote {
            objectName: "inputNote"
            text: root.notePopup ? root.note : ""
        }

        // The step buttons: two arrow buttons stacked in the column, split by
        // a line; one click is one step.
        Rectangle {
            id: btnsRect
            objectName: "btnsRect"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 1
            width: 20
            color: frame.color

            Rectangle {
                z: 1
                width: 1
                height: parent.height
                color: ui.borderColor
            }
            SpinBoxButton {
                id: upBtn
                objectName: "upBtn"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: spliteLine.bottom
                anchors.bottomMargin: -1
                source: "qrc:/images/up_button.svg"
                step: root.miniEnable && root.value < 1.0 ? root.miniStep : root.step
                enabled: root.enabled && root.value + step <= root.to
                onClicked: root.stepBy(step)
            }
            Rectangle {
                id: spliteLine
                z: 1
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: ui.borderColor
            }
            SpinBoxButton {
                id: downBtn
                objectName: "downBtn"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: spliteLine.bottom
                anchors.topMargin: -1
                anchors.bottom: parent.bottom
                source: "qrc:/images/down.svg"
                step: root.miniEnable && root.value <= 1.0 ? root.miniStep : root.step
                enabled: root.enabled && root.value - step >= root.from
                onClicked: root.stepBy(-step)
            }
        }
    }
}
