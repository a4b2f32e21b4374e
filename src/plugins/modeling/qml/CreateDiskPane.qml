import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// A part whose one body is a flat disk: centred on the pose, in the plane of
// its X and Y axes, its boundary starting on its X axis.
Rectangle {
    id: pane
    objectName: "createDiskPane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateDiskModel { id: diskModel }
    PoseEditorModel { id: poseModel }

    Action {
        id: createAction
        objectName: "createDisk"
        property var args: [nameInput.displayText, poseEditor.pos, poseEditor.quaternion, radius.value]
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Part Name") }
        TTextInput {
            id: nameInput
            objectName: "partNameInput"
            width: content.width
            height: ui.paneSingleLineControlHeight
            text: diskModel.partName
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        PoseEditor {
            id: poseEditor
            objectName: "poseEditor"
            width: content.width
            text: qsTr("Center Point X, Y, Z(mm)")
            model: poseModel
            alignmentVisible: false
        }
        NumberRow {
            id: radius
            objectName: "radiusInput"
            width: content.width
            text: qsTr("Radius (mm)")
            from: 0
            to: 50000
            step: 1
            value: 100
        }
        Item {
            width: content.width
            height: createButton.height
            PushButton {
                id: createButton
                objectName: "createButton"
                anchors.right: parent.right
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                text: qsTr("Create")
                enabled: radius.editingValue > 0
                // The style's action runs the named action with its arguments.
                onClicked: {
                    createAction.trigger()
                    actionDialog.close()
                }
            }
        }
    }
}
