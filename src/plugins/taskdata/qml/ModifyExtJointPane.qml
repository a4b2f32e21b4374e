import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// The external axes of a move's target (and of a circular move's circle
// point) beside the live external-axis joints; "Apply" writes them as one
// undo step and the pane stays open. Opened with [instruction id].
Rectangle {
    id: pane
    objectName: "modifyExtJointPane"
    color: ui.paneBgColor

    readonly property alias model: extModel

    implicitWidth: 500
    width: 500
    implicitHeight: content.height + 2 * ui.paneTopMargin

    ModifyExtJointModel {
        id: extModel
        onTargetsChanged: {
            targetList.currentIndex = 0
            editor.paneModel = extModel.extJointEditorModel
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        InstructionNavigator {
            width: content.width
            model: extModel.instNavModel
        }
        EditPaneText {
            text: qsTr("Target")
            visible: extModel.isMoveC
        }
        ListBox {
            id: targetList
            objectName: "extJointTargetList"
            width: content.width
            visible: extModel.isMoveC
            model: extModel.targets
            textRole: "name"
            valueRole: "id"
            currentIndex: 0
            onActivated: (index) => editor.paneModel = index === 0 ? extModel.extJointEditorModel
                                                                    : extModel.cirExtJointEditorModel
        }
        RobExtJointEditor {
            id: editor
            objectName: "extJointEditor"
            width: content.width
            paneModel: extModel.extJointEditorModel
        }
        PushButton {
            objectName: "extJointApply"
            anchors.right: parent.right
            text: qsTr("Apply")
            onClicked: extModel.setExtJoint()
        }
    }
}
