import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import vantrel
import plugin.controller

// Creates an external-axis unit of a device's mounting frame, or modifies a
// unit: its name, the logical axes and soft limits of its joints.
Rectangle {
    id: pane
    objectName: "mechanicalUnitPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 150
    property string warning: ""
    readonly property bool frameChosen: !externalRadio.checked || (unitModel.mountingFrameList.length > 0
                                                                   && frameBox.currentIndex >= 0)
    readonly property bool buttonEnabled: nameInput.displayText !== "" && nameInput.errorType === NameManager.None
                                          && frameChosen && warning === ""

    implicitWidth: 450
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    MechanicalUnitModel { id: unitModel }

    // A cell of the joint table: one joint's values, drawn in the row colours
    // of the module's tables.
    component JointCell: Rectangle {
        required property int row
        required property int column
        required property int jointIndex
        required property int logicalAxis
        required property double softLower
        required property double softUpper
        required property double mechLower
        required property double mechUpper
        readonly property var view: TableView.view
        implicitWidth: view.width / view.columns
        implicitHeight: pane.rowHeight
        color: row === view.currentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor
    }

    function checkName() {
        if (nameInput.displayText === unitModel.name) {
            nameInput.errorType = NameManager.None
            return
        }
        nameInput.errorType = nameManager.isControllerObjNameValidAndInUse(nameInput.displayText, unitModel.controllerId)
    }

    function apply() {
        const name = nameInput.displayText
        if (unitModel.isCreateMode) {
            if (externalRadio.checked)
                vtl.invokeAction("vtl.createMechanicalUnit",
                                 [unitModel.controllerId, true, deviceBox.currentValue, name,
                                  unitModel.jointTableModel.jointList, frameBox.currentValue])
        } else {
            vtl.invokeAction("vtl.modifyMechanicalUnit",
                             [unitModel.controllerId, externalRadio.checked, unitModel.mechanicalUnitId, name,
                              unitModel.jointTableModel.jointList])
        }
        actionDialog.close()
    }

    Connections {
        target: unitModel
        function onNameChanged() { nameInput.text = unitModel.name; pane.checkName() }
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
            Label { text: qsTr("Mechanical Unit Name") }
            TTextInput {
                id: nameInput
                objectName: "unitNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                text: unitModel.name
                onDisplayTextChanged: pane.checkName()
            }
        }
        Row {
            enabled: unitModel.isCreateMode
            spacing: 20
            RadioButton {
                id: robotRadio
                objectName: "useRobotRadio"
                text: qsTr("Use Robot")
                checked: unitModel.useManipulator
                enabled: false
                ToolTip.visible: hovered
                ToolTip.text: qsTr("The robot's own unit comes with its controller: a unit made here is moved by an external axis")
            }
            RadioButton {
                id: externalRadio
                objectName: "useExternalAxisRadio"
                text: qsTr("Use External Axis")
                checked: unitModel.useExternalAxis
            }
        }
        Row {
            visible: unitModel.useManipulator
            Label { text: qsTr("Robot") }
            TTextInput {
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                text: unitModel.manipulatorName
                enabled: false
            }
        }
        Row {
            visible: !unitModel.useManipulator
            Label { text: qsTr("External Axis") }
            ListBox {
                id: deviceBox
                objectName: "externalAxisBox"
                width: content.width - pane.labelWidth
                model: unitModel.extAxisList
                textRole: "name"
                valueRole: "id"
                enabled: unitModel.isCreateMode
                currentIndex: unitModel.currentExtAxisIndex
                onActivated: (index) => {
                    unitModel.currentExtAxisIndex = index
                    unitModel.updateMountingFrameList(index)
                }
            }
        }
        Row {
            Label { text: qsTr("Mounting Frames") }
            ListBox {
                id: frameBox
                objectName: "mountingFrameBox"
                width: content.width - pane.labelWidth
                model: unitModel.mountingFrameList
                textRole: "name"
                valueRole: "id"
                enabled: unitModel.isCreateMode
                currentIndex: unitModel.currentMountingFrameIndex
                onActivated: (index) => {
                    unitModel.currentMountingFrameIndex = index
                    unitModel.updateJointList(deviceBox.currentIndex, index)
                }
            }
        }

        TTitle { width: content.width; title: qsTr("Joints Configuration") }
        TTableHeader {
            id: jointHeader
            objectName: "jointTableHeader"
            width: content.width
            height: pane.rowHeight
            titleModel: [qsTr("Index"), qsTr("Logical Axis"), qsTr("Soft Lower"), qsTr("Soft Upper")]
            columnFracWidths: [0.1, 0.3, 0.3, 0.3]
            isTextCentered: true
        }
        TTableView {
            id: jointTable
            objectName: "jointTable"
            width: content.width
            height: 6 * pane.rowHeight
            model: unitModel.jointTableModel
            syncView: jointHeader
            syncDirection: Qt.Horizontal
            delegate: DelegateChooser {
                DelegateChoice {
                    column: 0
                    JointCell {
                        EditPaneText {
                            anchors.fill: parent
                            anchors.leftMargin: ui.paneLeftMargin
                            verticalAlignment: Text.AlignVCenter
                            text: parent.jointIndex
                        }
                    }
                }
                DelegateChoice {
                    column: 1
                    JointCell {
                        id: axisCell
                        ListBox {
                            objectName: "joint" + axisCell.jointIndex
                            anchors.fill: parent
                            borderEnable: false
                            bgColor: axisCell.color
                            model: [1, 2, 3, 4, 5, 6]
                            currentIndex: axisCell.logicalAxis - 1
                            enabled: !unitModel.isMuActivated && !unitModel.useManipulator
                            onActivated: (index) => {
                                const axis = index + 1
                                pane.warning = unitModel.jointTableModel.hasDuplicateLogicalAxis(axisCell.jointIndex, axis)
                                               ? qsTr("Duplicated logical axis found") : ""
                                unitModel.jointTableModel.setJointLogicalAxis(axisCell.jointIndex, axis)
                            }
                        }
                    }
                }
                DelegateChoice {
                    column: 2
                    JointCell {
                        id: lowerCell
                        TSpinBox {
                            id: lowerBox
                            objectName: "softLower_" + lowerCell.jointIndex
                            anchors.fill: parent
                            from: lowerCell.mechLower
                            to: lowerCell.mechUpper
                            step: 1.0
                            decimals: 2
                            immediately: false
                            bind: lowerCell.softLower
                            // The box shows what the model then holds.
                            tryValue: function(v) {
                                unitModel.jointTableModel.setJointSoftLower(lowerCell.jointIndex, v)
                                lowerBox.forceValue(lowerCell.softLower)
                            }
                        }
                    }
                }
                DelegateChoice {
                    column: 3
                    JointCell {
                        id: upperCell
                        TSpinBox {
                            id: upperBox
                            objectName: "softUpper_" + upperCell.jointIndex
                            anchors.fill: parent
                            from: upperCell.mechLower
                            to: upperCell.mechUpper
                            step: 1.0
                            decimals: 2
                            immediately: false
                            bind: upperCell.softUpper
                            tryValue: function(v) {
                                unitModel.jointTableModel.setJointSoftUpper(upperCell.jointIndex, v)
                                upperBox.forceValue(upperCell.softUpper)
                            }
                        }
                    }
                }
            }
        }

        TTitle { width: content.width; title: qsTr("Base Frame") }
        PoseEditor {
            width: content.width
            model: unitModel.poseModel
            alignmentVisible: false
            snappingEnabled: false
            enabled: false
        }

        PushButton {
            id: applyButton
            objectName: "mechanicalUnitButton"
            anchors.right: parent.right
            text: unitModel.isCreateMode ? qsTr("Create") : qsTr("Modify")
            enabled: pane.buttonEnabled
            onClicked: pane.apply()
            // Why it is off; a warning below says the same at length.
            ToolTip.visible: hovered && !enabled
            ToolTip.text: nameInput.displayText === "" ? qsTr("The unit needs a name")
                        : nameInput.errorType !== NameManager.None ? nameInput.warningText
                        : !pane.frameChosen ? qsTr("Choose the mounting frame the unit moves")
                        : pane.warning
        }
        WarningRect {
            objectName: "mechanicalUnitWarning"
            width: content.width
            visible: pane.warning !== ""
            text: pane.warning
        }
    }
}
