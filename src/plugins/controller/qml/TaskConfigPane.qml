import QtQuick
import QtQuick.Controls
import vantrel
import plugin.controller

// A task's name and the mechanical unit group its motion uses, read only.
Rectangle {
    id: pane
    objectName: "taskConfigPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 170

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    TaskModel { id: taskModel }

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
            Label { text: qsTr("Task Name") }
            TTextInput {
                id: nameInput
                objectName: "taskNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                enabled: false
                offTip: qsTr("The task is renamed from its row in the Controller tree")
                text: taskModel.name
            }
        }
        Row {
            Label { text: qsTr("Mechanical Unit Group") }
            ListBox {
                id: groupBox
                objectName: "taskGroupBox"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                model: taskModel.mechanicalUnitGroupList
                textRole: "name"
                valueRole: "id"
                currentIndex: indexOfValue(taskModel.useMechanicalUnitGroup)
                Connections {
                    target: taskModel
                    function onMechanicalUnitGroupListChanged() {
                        groupBox.currentIndex = groupBox.indexOfValue(taskModel.useMechanicalUnitGroup)
                    }
                }
            }
        }
    }
}
