import QtQuick
import QtQuick.Controls
import vantrel
import plugin.controller

// Makes a device's free mounting frame an external-axis unit of the chosen
// task's controller.
Rectangle {
    id: pane
    objectName: "setAsExternalAxisUnitPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 170

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    SetAsExternalAxisUnitModel { id: axisModel }

    function checkName() {
        nameInput.errorType = nameManager.isControllerObjNameValidAndInUse(nameInput.displayText, axisModel.controllerId)
    }

    Connections {
        target: axisModel
        function onNameChanged() { if (nameInput.text !== axisModel.name) nameInput.text = axisModel.name; pane.checkName() }
        function onControllerIdChanged() { pane.checkName() }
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
            Label { text: qsTr("External Axis Unit Name") }
            TTextInput {
                id: nameInput
                objectName: "externalAxisUnitNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                text: axisModel.name
                onDisplayTextChanged: {
                    axisModel.name = displayText
                    pane.checkName()
                }
            }
        }
        Item {
            width: content.width
            height: taskSelection.height
            TaskSelection {
                id: taskSelection
                width: parent.width
                parentModel: axisModel
            }
        }
        Row {
            Label { text: qsTr("Mounting Frame") }
            ListBox {
                id: frameBox
                objectName: "mountingFrameBox"
                width: content.width - pane.labelWidth
                model: axisModel.frameList
                textRole: "name"
                valueRole: "id"
                currentIndex: axisModel.currentFrameIndex
                displayText: axisModel.frameList.length === 0 ? qsTr("No available mounting frame") : currentText
                onActivated: (index) => { axisModel.currentFrameIndex = index }
            }
        }
        PushButton {
            objectName: "createExternalAxisUnitButton"
            anchors.right: parent.right
            text: qsTr("Create")
            enabled: offReason === ""
            readonly property string offReason: nameInput.errorType !== NameManager.None
                                                ? nameInput.warningText
                                                : axisModel.taskId === 0
                                                  ? qsTr("Choose the robot task whose group gets the unit")
                                                  : axisModel.currentFrameIndex === -1
                                                    ? (axisModel.frameList.length === 0
                                                       ? qsTr("Every mounting frame of the device serves a unit already")
                                                       : qsTr("Choose the mounting frame the unit moves"))
                                                    : ""
            ToolTip.visible: hovered && !enabled
            ToolTip.text: offReason
            onClicked: {
                axisModel.create()
                actionDialog.close()
            }
        }
    }
}
