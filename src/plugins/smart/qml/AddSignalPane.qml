import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// Adds one or more digital signals to a component: opened with (component)
// or with (component, true for outputs) to preset the direction.
Rectangle {
    id: pane
    objectName: "addSignalPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 150
    property int componentId: 0
    readonly property bool nameAcceptable: /^[A-Za-z][A-Za-z0-9_]*$/.test(baseName.text)

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    property bool opened: false
    function open(args) {
        if (opened || !args || args.length === 0)
            return
        opened = true
        componentId = args[0]
        direction.currentIndex = args.length > 1 && args[1] ? 1 : 0
        signalAssistant.setActionDialogTitle(qsTr("Add I/O Signals - ") + editSmartComponentModel.getComponentName(componentId))
    }
    Connections {
        target: signalAssistant
        function onPaneOpened(args) { pane.open(args) }
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin
        readonly property int fieldWidth: width - pane.labelWidth

        Row {
            Label { text: qsTr("Type of Signal") }
            ListBox { width: content.fieldWidth; model: [qsTr("Digital")] }
        }
        Row {
            Label { text: qsTr("I/O") }
            ListBox { id: direction; objectName: "signalDirectionBox"; width: content.fieldWidth; model: [qsTr("Input"), qsTr("Output")] }
        }
        Row {
            Label { text: qsTr("Signal Base Name") }
            TTextField { id: baseName; objectName: "signalBaseNameField"; width: content.fieldWidth; selectByMouse: true }
        }
        Row {
            Label { text: qsTr("Signal Value") }
            TSpinBox {
                id: valueBox
                objectName: "signalValueBox"
                width: content.fieldWidth
                height: pane.rowHeight
                decimals: 0
                step: 1
                from: 0
                to: 1
                enabled: !autoReset.checked
                HoverHandler { id: valueHover }
                ToolTip.visible: valueHover.hovered
                ToolTip.text: qsTr("Only 0 or 1 are accepted")
            }
        }
        Row {
            Label { text: qsTr("Description") }
            TTextField { id: description; width: content.fieldWidth; selectByMouse: true }
        }
        Row {
            Label { text: qsTr("Number of Signals") }
            TSpinBox { id: number; objectName: "signalNumberBox"; width: content.fieldWidth; height: pane.rowHeight; decimals: 0; step: 1; from: 1; to: 1000; value: 1; editable: true }
        }
        Row {
            Label { text: qsTr("Start Index") }
            TSpinBox { id: startIndex; width: content.fieldWidth; height: pane.rowHeight; decimals: 0; step: 1; from: 0; to: 10000; editable: true; enabled: number.value > 1 }
        }
        Row {
            Label { text: qsTr("Step") }
            TSpinBox { id: stepBox; width: content.fieldWidth; height: pane.rowHeight; decimals: 0; step: 1; from: 1; to: 10000; value: 1; editable: true; enabled: number.value > 1 }
        }
        Row {
            spacing: 16
            CheckBox { id: autoReset; text: qsTr("Auto-reset") }
            CheckBox { id: hidden; text: qsTr("Hidden") }
        }
        PushButton {
            objectName: "confirmSignalButton"
            anchors.right: parent.right
            text: qsTr("Create")
            enabled: pane.componentId !== 0 && pane.nameAcceptable
            onClicked: {
                vtl.invokeAction("vtl.addComponentSignal", [{
                    "number": Math.round(number.value), "startIndex": Math.round(startIndex.value), "step": Math.round(stepBox.value),
                    "baseName": baseName.text, "description": description.text,
                    "type": direction.currentIndex === 1 ? 3 : 2, // DigitalOutput : DigitalInput
                    "autoReset": autoReset.checked, "uiVisible": !hidden.checked,
                    "value": autoReset.checked ? 0 : Math.round(valueBox.value)
                }, pane.componentId])
                actionDialog.close()
            }
        }
    }
}
