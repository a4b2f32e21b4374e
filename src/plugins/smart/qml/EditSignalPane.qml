import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// Edits one signal of a component, opened with (component, signal).
Rectangle {
    id: pane
    objectName: "editSignalPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 140
    property int componentId: 0
    property int signalId: 0
    readonly property bool nameAcceptable: /^[A-Za-z][A-Za-z0-9_]*$/.test(nameField.text)

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ComponentSignalModel { id: signalModel }

    property bool opened: false
    function open(args) {
        if (opened || !args || args.length < 2)
            return
        opened = true
        componentId = args[0]
        signalId = args[1]
        signalModel.componentId = componentId
        signalModel.signalId = signalId
        nameField.text = signalModel.name
        descriptionField.text = signalModel.description
        valueBox.value = signalModel.value
        autoReset.checked = signalModel.autoReset
        hidden.checked = !signalModel.visible
        signalAssistant.setActionDialogTitle(qsTr("Edit I/O Signal - ") + signalModel.name)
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
            Label { text: qsTr("Signal Name") }
            TTextField { id: nameField; objectName: "signalNameField"; width: content.fieldWidth; selectByMouse: true }
        }
        Row {
            Label { text: qsTr("Signal Value") }
            TSpinBox { id: valueBox; width: content.fieldWidth; height: pane.rowHeight; decimals: 0; step: 1; from: 0; to: 1; enabled: !autoReset.checked }
        }
        Row {
            Label { text: qsTr("Description") }
            TTextField { id: descriptionField; width: content.fieldWidth; selectByMouse: true }
        }
        Row {
            spacing: 16
            CheckBox { id: autoReset; text: qsTr("Auto-reset") }
            CheckBox { id: hidden; text: qsTr("Hidden") }
        }
        PushButton {
            objectName: "confirmSignalButton"
            anchors.right: parent.right
            text: qsTr("Apply")
            enabled: pane.signalId !== 0 && pane.nameAcceptable
            onClicked: {
                vtl.invokeAction("vtl.modifyComponentSignal", [{
                    "name": nameField.text, "description": descriptionField.text,
                    "autoReset": autoReset.checked, "uiVisible": !hidden.checked,
                    "value": autoReset.checked ? 0 : Math.round(valueBox.value)
                }, pane.componentId, pane.signalId])
                actionDialog.close()
            }
        }
    }
}
