import QtQuick
import QtQuick.Controls
import vantrel
import plugin.controller

// Adds one of the controller's free units to a mechanical unit group.
Rectangle {
    id: pane
    objectName: "addMechanicalUnitPane"
    color: ui.paneBgColor

    implicitWidth: 400
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    AddMechanicalUnitModel { id: addModel }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        TTitle { width: content.width; title: qsTr("Select Mechanical Unit") }
        ListBox {
            id: unitBox
            objectName: "mechanicalUnitBox"
            width: content.width
            model: addModel.mechanicalUnitList
            textRole: "name"
            valueRole: "id"
        }
        PushButton {
            objectName: "addMechanicalUnitButton"
            anchors.right: parent.right
            text: qsTr("Add")
            enabled: offReason === ""
            readonly property string offReason: addModel.mechanicalUnitList.length === 0
                                                ? qsTr("Every mechanical unit of the controller is in a group already")
                                                : unitBox.currentIndex < 0 ? qsTr("Select the mechanical unit to add")
                                                                           : ""
            ToolTip.visible: hovered && !enabled
            ToolTip.text: offReason
            onClicked: {
                vtl.invokeAction("addMechanicalUnitToGroup", [addModel.controllerId, addModel.mugId, unitBox.currentValue])
                actionDialog.close()
            }
        }
    }
}
