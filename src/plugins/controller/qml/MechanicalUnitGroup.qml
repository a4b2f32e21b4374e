import QtQuick
import QtQuick.Controls
import vantrel
import plugin.controller

// Edits a mechanical unit group: its name, which external-axis units are
// activated, and which leave it. Nothing reaches the group before "Apply".
Rectangle {
    id: pane
    objectName: "mechanicalUnitGroupPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 190
    property string warning: ""

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    MechanicalUnitGroupModel { id: groupModel }

    function checkName() {
        if (nameInput.displayText === groupModel.name) {
            nameInput.errorType = NameManager.None
            return
        }
        nameInput.errorType = nameManager.isControllerObjNameValidAndInUse(nameInput.displayText, groupModel.ctrId)
    }

    Connections {
        target: groupModel
        function onNameChanged() { nameInput.text = groupModel.name; pane.checkName() }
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
            Label { text: qsTr("Mechanical Unit Group Name") }
            TTextInput {
                id: nameInput
                objectName: "groupNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                text: groupModel.name
                onDisplayTextChanged: pane.checkName()
            }
        }
        TTitle { width: content.width; title: qsTr("Robot Mechanical Unit") }
        Rectangle {
            width: content.width
            height: pane.rowHeight
            visible: groupModel.robot !== null
            color: groupModel.robot && groupModel.selectedMechanicalUnitId === groupModel.robot.id ? ui.selectionColor
                                                                                                 : "transparent"
            EditPaneText {
                x: 24
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: groupModel.robot ? groupModel.robot.name : ""
            }
            MouseArea {
                anchors.fill: parent
                onClicked: groupModel.selectedMechanicalUnitId = groupModel.robot.id
            }
        }
        TTitle { width: content.width; title: qsTr("External Axis Mechanical Unit") }
        ListView {
            id: unitList
            objectName: "extaxUnitList"
            width: content.width
            height: 6 * pane.rowHeight
            clip: true
            model: groupModel.extaxList
            delegate: Rectangle {
                id: unitRow
                required property int index
                required property var modelData
                readonly property bool selected: groupModel.selectedMechanicalUnitId === modelData.id
                width: unitList.width
                height: pane.rowHeight
                color: selected ? ui.selectionColor : (hover.hovered ? "#3B3B3B" : "transparent")
                HoverHandler { id: hover }
                MouseArea {
                    anchors.fill: parent
                    onClicked: groupModel.selectedMechanicalUnitId = unitRow.modelData.id
                }
                Image {
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    source: unitRow.modelData.activated ? "qrc:/images/active_point.svg" : "qrc:/images/inactive_point.svg"
                }
                EditPaneText {
                    objectName: "extaxUnit_" + unitRow.modelData.name
                    x: 24
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: unitRow.modelData.name
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#666666"
                }
                IconButton {
                    objectName: "extaxUnitMenuButton"
                    visible: unitRow.selected
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: pane.rowHeight
                    height: pane.rowHeight
                    source: "qrc:/images/table_menu.svg"
                    onClicked: unitMenu.popup()
                }
                TMenu {
                    id: unitMenu
                    width: unitRow.modelData.activated ? 180 : 160
                    Action {
                        text: unitRow.modelData.activated ? qsTr("Set as Deactivated") : qsTr("Set as Activated")
                        onTriggered: {
                            if (unitRow.modelData.activated) {
                                groupModel.setExtaxUnitStatus(unitRow.index, false)
                                return
                            }
                            const message = groupModel.getLogicAxisConflictMessage(unitRow.index)
                            pane.warning = message
                            if (message === "")
                                groupModel.setExtaxUnitStatus(unitRow.index, true)
                        }
                    }
                    Action {
                        text: qsTr("Delete")
                        enabled: !groupModel.isMechanicalUnitInUse(unitRow.modelData.id)
                        onTriggered: groupModel.deleteExtaxUnit(unitRow.modelData.id)
                    }
                }
            }
        }
        PushButton {
            objectName: "applyGroupButton"
            anchors.right: parent.right
            text: qsTr("Apply")
            enabled: offReason === ""
            readonly property string offReason: nameInput.displayText === ""
                                                ? qsTr("The group needs a name")
                                                : nameInput.errorType !== NameManager.None ? nameInput.warningText : ""
            ToolTip.visible: hovered && !enabled
            ToolTip.text: offReason
            onClicked: {
                groupModel.modify(nameInput.displayText)
                actionDialog.close()
            }
        }
        WarningRect {
            objectName: "groupWarning"
            width: content.width
            visible: pane.warning !== ""
            text: pane.warning
        }
    }
}
