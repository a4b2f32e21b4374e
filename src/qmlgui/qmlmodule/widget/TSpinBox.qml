import QtQuick
import QtQuick.Controls
import vantrel

// The numeric field every number entry builds on. It takes a plain number
// or a formula (+ - * / and a trailing %), keeps a live reading of what is
// typed in `editingValue`, and commits the reading, clamped to the range,
// on Return, Enter or loss of focus. The root type decides which values
// are taken; the text always shows `value` again after a change or a
// confirmation.
TSpinBoxWrapper {
    id: root

    property alias text: input.text
    readonly property alias editingValue: input.editingValue
    readonly property alias acceptableInput: input.acceptableInput
    property bool editable: true
    property real bind: 0.0
    property bool isValid: input.text === root.shownText(root.value)
    readonly property bool isFocused: input.activeFocus
    property alias fontSize: input.font.pixelSize
    property int textLeftMargin: ui.paneTextLeftPadding
    property string tipText: ""
    property bool percentage: false
    property bool formulaEnabled: true
    property color borderOverride: "transparent"

    signal inputClicked()
    signal cursorLost()

    // A plain number: optional sign, digits with an optional point, optional "%".
    readonly property var plainNumber: /^[-+]?(\d+\.?\d*|\.\d+)%?$/

    function setFocus() { input.forceActiveFocus() }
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

    function calculateResult(str) {
        if (root.plainNumber.test(str)) {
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
        if (v < root.from)
            v = root.from
        else if (v > root.to)
            v = root.to
        input.editingValue = v
        root.setValue(v)
        // Puts the formatted value back, also when nothing was taken.
        root.valueChanged()
    }

    function stepBy(delta) {
        root.setValue(Number((root.value + delta).toFixed(root.decimals)))
        root.setFocus()
    }

    tryValue: function(v) { root.setValue(v) }
    onBindChanged: root.forceValue(root.bind)
    Component.onCompleted: if (root.bind !== 0.0) root.forceValue(root.bind)

    implicitHeight: ui.paneSingleLineControlHeight

    Rectangle {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        border.width: 1
        border.color: !Qt.colorEqual(root.borderOverride, "transparent") ? root.borderOverride
                      : root.selected ? "#EF7E19" : ui.borderColor
        color: ui.paneControlColor

        // Only a field with a tip pays for the hover area and the tooltip.
        Loader {
            anchors.fill: parent
            active: root.tipText !== ""
            sourceComponent: MouseArea {
                id: textArea
                hoverEnabled: true
                acceptedButtons: Qt.NoButton

                ToolTip {
                    x: 0
                    y: frame.height + 2
                    text: root.tipText
                    visible: textArea.containsMouse
                    delay: 500
                }
            }
        }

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
            validator: root.formulaEnabled ? formulaValidator : plainValidator.item

            FormulaValidator {
                id: formulaValidator
            }
            // Made only for a field without formula entry: most fields never need one.
            Loader {
                id: plainValidator
                active: !root.formulaEnabled
                sourceComponent: root.decimals === 0 ? intValidator : doubleValidator
            }
            Component {
                id: intValidator
                IntValidator {
                    objectName: "intValidator"
                    bottom: ui.bottomInt
                    top: ui.topInt
                    locale: "C"
                }
            }
            Component {
                id: doubleValidator
                DoubleValidator {
                    objectName: "doubleValidator"
                    bottom: ui.bottomDouble
                    top: ui.topDouble
                    decimals: root.decimals
                    notation: DoubleValidator.StandardNotation
                    locale: "C"
                }
            }
            text: root.shownText(root.value)

            onTextEdited: root.readText()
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
                if (text === "" || (!root.percentage && !root.plainNumber.test(text)))
                    root.replaceText("0")
            }
        }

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
                width: 1
                height: parent.height
                anchors.left: parent.left
                color: ui.borderColor
                z: 1
            }
            SpinBoxButton {
                id: upBtn
                objectName: "upBtn"
                source: "qrc:/images/up_button.svg"
                anchors.top: parent.top
                anchors.bottom: spliteLine.bottom
                anchors.bottomMargin: -1
                anchors.left: parent.left
                anchors.right: parent.right
                step: root.miniEnable && root.value < 1.0 ? root.miniStep : root.step
                enabled: root.enabled && root.value + step <= root.to
                onClicked: root.stepBy(step)
            }
            Rectangle {
                id: spliteLine
                height: 1
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                color: ui.borderColor
                z: 1
            }
            SpinBoxButton {
                id: downBtn
                objectName: "downBtn"
                source: "qrc:/images/down.svg"
                anchors.top: spliteLine.bottom
                anchors.topMargin: -1
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                step: root.miniEnable && root.value <= 1.0 ? root.miniStep : root.step
                enabled: root.enabled && root.value - step >= root.from
                onClicked: root.stepBy(-step)
            }
        }
    }
}
