import QtQuick
import QtQuick.Controls
import vantrel
import plugin.controller

// Jogs one mechanism joint by joint; for a robot it shows the arm
// configuration and the chosen tool's TCP, and jogs its external axes,
// optionally keeping the TCP where it is.
Rectangle {
    id: pane
    objectName: "jogJointPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 60

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    JogJointModel { id: jogModel }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }

    function fixed(v) { return Number(v).toFixed(2) }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        JogJointSliderEx {
            objectName: "jogJointSliders"
            width: content.width
            objId: jogModel.mechanismId
            useCommand: true
            step: jogModel.jogStep
        }
        Row {
            visible: jogModel.isManip
            Label { text: qsTr("Cfg") }
            EditPaneText {
                objectName: "confText"
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                text: jogModel.confString
            }
        }
        Row {
            visible: jogModel.isManip
            spacing: ui.paneUnderControlMargin
            Label { text: qsTr("TCP") }
            ListBox {
                id: toolBox
                objectName: "jogToolBox"
                width: 160
                height: pane.rowHeight
                model: TooldataListModel { taskId: jogModel.taskId }
                textRole: "display"
                valueRole: "id"
                onActivated: pane.chooseTool()
                onCountChanged: if (currentIndex < 0 && count > 0) { currentIndex = 0; pane.chooseTool() }
            }
            // No tool chosen: no TCP to show.
            EditPaneText {
                objectName: "tcpText"
                visible: jogModel.tooldataId !== 0
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                text: pane.fixed(jogModel.tcpX) + " ,  " + pane.fixed(jogModel.tcpY) + " ,  " + pane.fixed(jogModel.tcpZ)
            }
        }
        Row {
            spacing: ui.paneUnderControlMargin
            Label { text: qsTr("Step") }
            TSpinBox {
                objectName: "jogStepBox"
                width: 120
                height: pane.rowHeight
                from: 0.1
                to: 15.0
                step: 1.0
                miniEnable: true
                miniStep: 0.1
                decimals: 1
                value: jogModel.jogStep
                onValueChanged: jogModel.jogStep = value
            }
            EditPaneText {
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("mm/deg")
            }
        }
        Column {
            width: content.width
            visible: extAxisBox.count > 0
            spacing: ui.paneUnderControlMargin
            EditPaneText { text: qsTr("External Axis") }
            Row {
                spacing: ui.paneUnderControlMargin
                ListBox {
                    id: extAxisBox
                    objectName: "jogExtAxisBox"
                    width: 200
                    height: pane.rowHeight
                    model: jogModel.extAxisList
                    textRole: "name"
                    valueRole: "id"
                    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0
                }
                CheckBox {
                    objectName: "lockTcpCheckBox"
                    text: qsTr("Lock TCP")
                    onToggled: extSliders.setTcpLockStatus(jogModel.mechanismId, checked)
                }
            }
            JogJointSliderGroup {
                id: extSliders
                objectName: "jogExtAxisSliders"
                width: parent.width
                isExtJoint: true
                useCommand: true
                step: jogModel.jogStep
                objectId: extAxisBox.currentIndex >= 0 && extAxisBox.currentValue !== undefined ? extAxisBox.currentValue : 0
            }
        }
    }

    Connections {
        target: jogModel
        function onTaskIdChanged() {
            toolBox.currentIndex = toolBox.count > 0 ? 0 : -1
            pane.chooseTool()
        }
    }

    function chooseTool() {
        if (toolBox.currentIndex < 0 || toolBox.currentValue === undefined)
            return
        jogModel.tooldataId = toolBox.currentValue
        jogModel.updateTcpPose(0)
    }
}
