import QtQuick
import QtQuick.Controls
import vantrel
import plugin.controller

// Creates a digital signal of a controller, or edits a signal's name and
// value. A name another signal of the controller holds is refused: the name
// field warns, and the pane stays open.
Rectangle {
    id: pane
    objectName: "newSignalPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 100
    readonly property bool simulationFinished: typeof simulationControlModel === "undefined"
                                               || simulationControlModel.finished
    property int signalType: ControllerModel.DigitalInput
    readonly property int ownSignalId: signalModel.isCreateMode ? 0 : signalModel.signalId
    readonly property bool nameTaken: pane.refresh >= 0 && nameInput.displayText !== ""
                                      && controllerModel.isSignalNameInUse(signalModel.controllerId,
                                                                           nameInput.displayText, pane.ownSignalId)
    // Bumped when the controller's signals change, so the name is checked again.
    property int refresh: 0

    // Wide enough that the name field's hint is read whole in any font; the
    // action dialog lays a pane out 4 px narrower than its implicit width.
    implicitWidth: Math.max(350, 2 * ui.paneLeftMargin + labelWidth + nameInput.hintImplicitWidth + 4)
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ControllerSignalModel { id: signalModel }

    Connections {
        target: signalModel
        function onSignalChanged() {
            if (signalModel.isCreateMode)
                return
            nameInput.text = signalModel.signalName
            valueInput.text = signalModel.signalValue
            typeBox.currentIndex = signalModel.signalType === ControllerModel.DigitalOutput ? 1 : 0
        }
    }
    Connections {
        target: controllerModel
        function onSignalsUpdated(controllerId) { pane.refresh++ }
    }

    function apply() {
        if (signalModel.isCreateMode) {
            controllerModel.createSignal(signalModel.controllerId, nameInput.displayText, pane.signalType,
                                         valueInput.displayText)
        } else {
            vtl.invokeAction("modifyControllerSignal", [signalModel.controllerId, signalModel.signalId,
                                                        nameInput.displayText, valueInput.displayText])
        }
        actionDialog.close()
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

        Row {
            Label { text: qsTr("Type of Signal") }
            ListBox {
                id: typeBox
                objectName: "signalTypeBox"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                enabled: signalModel.isCreateMode
                model: [qsTr("Digital Input"), qsTr("Digital Output")]
                currentIndex: 0
                onCurrentIndexChanged: pane.signalType = currentIndex === 1 ? ControllerModel.DigitalOutput
                                                                            : ControllerModel.DigitalInput
            }
        }
        Row {
            z: 1
            Label { text: qsTr("Signal Name") }
            TTextInput {
                id: nameInput
                objectName: "signalNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                placeholderText: qsTr("Signal name must start with a letter")
                validator: RegularExpressionValidator { regularExpression: /^[a-zA-Z]\w*/ }
                errorType: pane.nameTaken ? NameManager.ErrorType.NameExists : NameManager.ErrorType.None
            }
        }
        Row {
            Label { text: qsTr("Signal Value") }
            TTextInput {
                id: valueInput
                objectName: "signalValueInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                text: "0"
                placeholderText: qsTr("Only 0 or 1 are accepted")
                validator: RegularExpressionValidator { regularExpression: /^[0-1]$/ }
            }
        }
        Item { width: 1; height: pane.rowHeight / 2 }
        PushButton {
            objectName: "signalApplyButton"
            anchors.right: parent.right
            text: signalModel.isCreateMode ? qsTr("Create") : qsTr("Apply")
            enabled: offReason === ""
            onClicked: pane.apply()
            // Why the button is off, shown when it is hovered.
            readonly property string offReason: !pane.simulationFinished
                                                ? qsTr("Signals cannot be changed while a simulation runs")
                                                : !nameInput.acceptableInput
                                                  ? qsTr("The signal needs a name that starts with a letter")
                                                  : !valueInput.acceptableInput ? qsTr("The value must be 0 or 1")
                                                                                : ""
            ToolTip.visible: hovered && !enabled
            ToolTip.text: offReason
        }
    }
}
