import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// Lists every robot configuration of one move's target (or a circular
// move's circle point), shows the robot in the chosen one and applies the
// choice as one undo step. Opened with [instruction id].
Rectangle {
    id: pane
    objectName: "editConfigurationPane"
    color: ui.paneBgColor

    readonly property alias model: confModel
    readonly property var currentEntry: confModel.currIndex >= 0 && confModel.currIndex < confModel.configList.length
                                        ? confModel.configList[confModel.currIndex] : null

    width: 350
    implicitWidth: 350
    implicitHeight: content.height + 2 * ui.paneTopMargin

    EditConfigurationModel {
        id: confModel
        onInstTypeChanged: targetList.currentIndex = 0
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        InstructionNavigator {
            objectName: "configurationNavigator"
            width: content.width
            model: confModel.instNavModel
        }

        EditPaneText {
            text: qsTr("Target")
            visible: confModel.isMoveC
        }
        ListBox {
            id: targetList
            objectName: "configurationTargetList"
            width: content.width
            visible: confModel.isMoveC
            model: confModel.targetNameList
            currentIndex: 0
            onActivated: (index) => confModel.setEditingTarget(index !== 0)
        }

        EditPaneText { text: qsTr("Configurations: ") }
        Rectangle {
            width: content.width
            height: 190
            color: "#2D2D2D"
            ListView {
                id: configView
                objectName: "configurationList"
                anchors.fill: parent
                clip: true
                model: confModel.configList
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    width: configView.width
                    height: 20
                    Rectangle {
                        anchors.fill: parent
                        color: row.index === confModel.currIndex ? "#094771" : "transparent"
                    }
                    Image {
                        id: mark
                        x: 4
                        width: 14
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.index === confModel.currIndex || !row.modelData.valid
                        source: row.modelData.valid ? "qrc:/images/arrow.svg" : "qrc:/images/warning.svg"
                    }
                    EditPaneText {
                        x: 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.value
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: row.modelData.valid
                        onClicked: {
                            confModel.currIndex = row.index
                            confModel.setRobJoint()
                            confModel.updateCurrValueText()
                        }
                    }
                }
            }
        }

        CheckBox {
            id: turnsBox
            objectName: "includeTurns"
            text: qsTr("Include Turns")
            checked: confModel.turns
            onToggled: {
                if (checked !== confModel.turns) {
                    confModel.turns = checked
                    confModel.reload()
                }
                checked = Qt.binding(() => confModel.turns)
            }
        }

        EditPaneText { text: qsTr("Joint Values: ") }
        ScrollView {
            width: content.width
            height: 200
            TextArea {
                id: valueText
                objectName: "configurationJointValues"
                readOnly: true
                selectByMouse: true
                text: confModel.currValueText
                color: "white"
                background: Rectangle { color: "#2D2D2D" }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: (point) => textMenu.popup()
                }
                Menu {
                    id: textMenu
                    MenuItem { text: qsTr("Copy"); onTriggered: valueText.copy() }
                    MenuItem { text: qsTr("Select All"); onTriggered: valueText.selectAll() }
                }
            }
        }

        PushButton {
            objectName: "configurationApply"
            anchors.right: parent.right
            text: qsTr("Apply")
            enabled: confModel.configList.length > 0 && pane.currentEntry !== null && pane.currentEntry.valid
            onClicked: confModel.setTargetConf()
        }
    }
}
