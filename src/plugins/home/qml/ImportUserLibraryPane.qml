import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Puts the object of a user library file into the station, with a name and a pose.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "importUserLibraryPane"

    readonly property int labelWidth: 110

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ImportUserLibraryModel {
        id: libraryModel
        onNameChanged: nameInput.text = nameManager.nextLayoutObjName(name)
    }
    PoseEditorModel { id: poseModel }
    Component.onCompleted: poseEditor.setFocusX()

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            z: 1
            EditPaneText {
                width: pane.labelWidth
                height: ui.paneSingleLineControlHeight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Object Name")
            }
            TTextInput {
                id: nameInput
                objectName: "userLibraryNameInput"
                width: content.width - pane.labelWidth
                onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
            }
        }
        PoseEditor {
            id: poseEditor
            objectName: "userLibraryPoseEditor"
            width: content.width
            model: poseModel
        }
        Item {
            width: content.width
            height: importButton.height
            PushButton {
                id: importButton
                objectName: "importUserLibraryButton"
                anchors.right: parent.right
                text: qsTr("Import")
                enabled: nameInput.errorType === NameManager.ErrorType.None
                ToolTip.visible: hovered && !enabled
                ToolTip.text: qsTr("The name is taken.")
                onClicked: libraryModel.apply(nameInput.displayText, poseEditor.pos, poseEditor.quaternion)
            }
        }
    }
}
