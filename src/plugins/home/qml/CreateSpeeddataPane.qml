import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Creates a speed data item in a task or modifies one. Speeds that are no
// number of 0 or more, and names that are invalid or taken, keep the button
// disabled.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "createSpeeddataPane"

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 230
    readonly property bool createMode: speedModel.paneType === CreateSpeeddataModel.Create
    readonly property bool speedsValid: speedModel.isSpeedValid(tcpInput.displayText)
                                        && speedModel.isSpeedValid(oriInput.displayText)
                                        && speedModel.isSpeedValid(leaxInput.displayText)
                                        && speedModel.isSpeedValid(reaxInput.displayText)
    // A name that is invalid or in use is only marked at its input: the
    // button stays on, and the model refuses the push in words.
    readonly property bool buttonEnabled: speedModel.taskId !== 0 && speedsValid
    // Why the button is off, for its tip.
    readonly property string refusal: speedModel.taskId === 0 ? qsTr("The station has no task")
                                      : qsTr("Each speed is a number of 0 or more")

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateSpeeddataModel { id: speedModel }
    TaskListModel {
        id: tasks
        onRowsInserted: Qt.callLater(pane.showTask)
        onModelReset: Qt.callLater(pane.showTask)
    }

    function showTask() { taskBox.currentIndex = taskBox.indexOfValue(speedModel.taskId) }
    function checkName() {
        // The item's own name stays valid in modify mode, also after an Apply.
        nameInput.errorType = speedModel.isNameAccepted(nameInput.displayText)
                ? NameManager.None
                : (nameManager.isTaskDataNameValidAndInUse(nameInput.displayText, speedModel.taskId) || NameManager.NameExists)
    }
    function apply() {
        const name = nameInput.displayText
        if (pane.createMode) {
            if (speedModel.createSpeeddata(speedModel.taskId, name, tcpInput.displayText, oriInput.displayText,
                                           leaxInput.displayText, reaxInput.displayText))
                signalAssistant.closeActionDialog()
            return
        }
        if (speedModel.modifySpeeddata(speedModel.speeddataId, name, tcpInput.displayText, oriInput.displayText,
                                       leaxInput.displayText, reaxInput.displayText)) {
            actionDialog.title = qsTr("Modify Speeddata - ") + name
            pane.checkName()
        }
    }

    Connections {
        target: speedModel
        function onTaskIdChanged() { pane.showTask(); pane.checkName() }
        function onNameChanged() { nameInput.text = speedModel.name; pane.checkName() }
        function onVTcpChanged() { tcpInput.text = speedModel.v_tcp }
        function onVOriChanged() { oriInput.text = speedModel.v_ori }
        function onVLeaxChanged() { leaxInput.text = speedModel.v_leax }
        function onVReaxChanged() { reaxInput.text = speedModel.v_reax }
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }
    component SpeedInput: TTextInput {
        width: content.width - pane.labelWidth
        height: pane.rowHeight
        // A refused speed is marked like a refused name.
        errorType: speedModel.isSpeedValid(displayText) ? NameManager.None : NameManager.IllegalIdentifier
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            Label { text: qsTr("Task") }
            ListBox {
                id: taskBox
                objectName: "speeddataTaskBox"
                width: content.width - pane.labelWidth
                model: tasks
                textRole: "display"
                valueRole: "id"
                enabled: pane.createMode
                onActivated: index => { speedModel.taskId = valueAt(index) }
            }
        }
        Row {
            Label { text: qsTr("Speeddata Name") }
            TTextInput {
                id: nameInput
                objectName: "speeddataNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                onDisplayTextChanged: pane.checkName()
            }
        }
        Row {
            Label { text: qsTr("TCP Speed(mm/s)") }
            SpeedInput { id: tcpInput; objectName: "speeddataTcpInput" }
        }
        Row {
            Label { text: qsTr("Reorientation Speed(deg/s)") }
            SpeedInput { id: oriInput; objectName: "speeddataOriInput" }
        }
        Row {
            Label { text: qsTr("External Axes Linear Speed(mm/s)") }
            SpeedInput { id: leaxInput; objectName: "speeddataLeaxInput" }
        }
        Row {
            Label { text: qsTr("External Axes Rotating Speed(deg/s)") }
            SpeedInput { id: reaxInput; objectName: "speeddataReaxInput" }
        }

        PushButton {
            id: applyButton
            objectName: "speeddataApplyButton"
            anchors.right: parent.right
            text: pane.createMode ? qsTr("Create") : qsTr("Apply")
            enabled: pane.buttonEnabled
            ToolTip.visible: hovered && !enabled
            ToolTip.text: pane.refusal
            onClicked: pane.apply()
        }
    }
}
