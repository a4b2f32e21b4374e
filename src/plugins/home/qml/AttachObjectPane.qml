import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Attaches the source object to a target picked in the tree, or to one of the
// target mechanism's frames, wrist or links.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "attachObjectPane"

    implicitWidth: 450
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property bool invalidTarget: attachModel.targetId !== 0 && !attachModel.targetAttachable

    AttachObjectPaneModel {
        id: attachModel
        onPaneShouldClose: signalAssistant.closeActionDialog()
    }

    Component.onDestruction: if (typeof treeSelectionModel !== "undefined") treeSelectionModel.clearSelection()

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Column {
            width: parent.width
            spacing: ui.paneUnderControlMargin
            enabled: attachModel.sourceBeAttached

            EditPaneText { text: qsTr("Target Object") }
            SelectionInput {
                id: attachTargetInput
                objectName: "attachTargetInput"
                width: parent.width
                checked: true
                text: attachModel.targetId !== 0 ? attachModel.targetName
                                           : checked ? qsTr("Select target from layout.")
                                                     : qsTr("Click here to select target from layout.")
                onCheckedChanged: attachModel.setTargetInputChecked(checked)
                Component.onCompleted: attachModel.setTargetInputChecked(checked)
            }
            WarningBox {
                objectName: "attachInvalidTarget"
                width: parent.width
                color: ui.paneBgColor
                visible: pane.invalidTarget
                text: qsTr("Target object is invalid!")
            }
            EditPaneText {
                visible: attachModel.isTargetMechanism
                text: qsTr("Target Candidates")
            }
            ListView {
                id: candidateList
                objectName: "attachCandidates"
                visible: attachModel.isTargetMechanism
                width: parent.width
                height: 80
                clip: true
                currentIndex: -1
                model: attachModel.mechanismCandidates
                onCurrentIndexChanged: {
                    const entry = currentIndex >= 0 ? attachModel.mechanismCandidates[currentIndex] : null
                    if (entry)
                        pane.candidate(entry.id, entry.type)
                    else
                        pane.candidate(0, 0)
                }
                // Rows are found by this id and their object name.
                delegate: Rectangle {
                    id: attachCandidate
                    objectName: "attachCandidate_" + modelData.name
                    width: candidateList.width
                    height: 24
                    // Opaque: a clear row shows black where the window is not composited.
                    color: ListView.isCurrentItem ? ui.hoverColor : ui.paneBgColor
                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: 6
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.PlainText
                        color: ui.contentTextColor
                        text: (parent.ListView.isCurrentItem ? "\u2713 " : "    ") + modelData.name
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: candidateList.currentIndex = index
                    }
                }
            }
            CheckBox {
                id: attachKeepPosition
                objectName: "attachKeepPosition"
                text: qsTr("Keep Position")
                checked: false
            }
        }
        Item {
            width: content.width
            height: attachOkButton.height
            PushButton {
                id: attachOkButton
                objectName: "attachOkButton"
                anchors.right: parent.right
                text: qsTr("OK")
                enabled: attachModel.sourceBeAttached && attachModel.targetId !== 0 && !pane.invalidTarget
                         && (!attachModel.sourceIsRobot || attachModel.candidateId !== 0)
                ToolTip.visible: hovered && !enabled
                ToolTip.text: !attachModel.sourceBeAttached ? qsTr("The source object cannot be attached")
                            : attachModel.targetId === 0 ? qsTr("Pick the target in the tree")
                            : pane.invalidTarget ? qsTr("The source object cannot be attached to the picked target")
                            : qsTr("Choose the frame, wrist or link of the target to attach the robot to")
                onClicked: {
                    attachModel.attachTo(attachKeepPosition.checked)
                    signalAssistant.closeActionDialog()
                }
            }
        }
        EditPaneText {
            objectName: "attachSourceWarning"
            visible: !attachModel.sourceBeAttached
            color: "red"
            text: qsTr("The source object cannot be attached.")
        }
    }

    function candidate(id, type) { attachModel.candidateSelected(id, type) }
}
