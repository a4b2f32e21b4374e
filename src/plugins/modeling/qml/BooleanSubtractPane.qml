import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Cuts a cutting body out of a target body, both picked in the object tree,
// into a new part.
Rectangle {
    id: pane
    objectName: "booleanSubtractPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    BooleanOperationModel { id: booleanModel }
    ButtonGroup { id: inputs }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Target Body") }
        SelectionInput {
            id: targetInput
            objectName: "targetInput"
            width: content.width
            group: inputs
            text: booleanModel.lhsName !== "" ? booleanModel.lhsName
                  : checked ? qsTr("Select a target body") : qsTr("Click here to select a target body")
            onCheckedChanged: booleanModel.setLhsInputChecked(checked)
        }
        EditPaneText { text: qsTr("Cutting Body") }
        SelectionInput {
            id: cuttingInput
            objectName: "cuttingInput"
            width: content.width
            group: inputs
            text: booleanModel.rhsName !== "" ? booleanModel.rhsName
                  : checked ? qsTr("Select a Body as cutting tool") : qsTr("Click here to select a cutting Body")
            onCheckedChanged: booleanModel.setRhsInputChecked(checked)
        }
        CheckBox {
            objectName: "keepSourceBodiesBox"
            text: qsTr("Keep Source Bodies")
            checked: true
            onCheckedChanged: booleanModel.keepSourceBodies = checked
        }
        BottomArea {
            // The foot spans the whole pane; its row keeps the pane's margin.
            x: -content.x
            width: pane.width
            Item {
                Layout.fillWidth: true
                Layout.rightMargin: ui.paneRightMargin
                implicitHeight: applyButton.height
                WhyDisabled {
                    anchors.right: parent.right
                    reason: booleanModel.lhsName === "" ? qsTr("Pick the target body: a body in the object tree.")
                                                        : qsTr("Pick the cutting body: a body in the object tree.")
                    PushButton {
                        id: applyButton
                        objectName: "applyButton"
                        width: ui.paneButtonWidth
                        height: ui.paneButtonHeight
                        text: qsTr("Apply")
                        enabled: booleanModel.lhsName !== "" && booleanModel.rhsName !== ""
                        onClicked: {
                            if (!booleanModel.keepSourceBodies && !booleanModel.canDeleteSourceBodies()) {
                                vtl.showMessage(qsTr("It is not allowed to delete an object with anchored Frame, Wobj."))
                                return
                            }
                            booleanModel.subtract()
                            actionDialog.close()
                        }
                    }
                }
            }
        }
    }
}
