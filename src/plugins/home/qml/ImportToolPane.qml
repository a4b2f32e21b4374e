import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Puts the tool the gallery chose into the station, with a name and a pose.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "importToolPane"

    readonly property int labelWidth: 110
    readonly property bool nameValid: nameInput.errorType === NameManager.ErrorType.None

    implicitWidth: 440
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ImportToolModel {
        id: toolModel
        onNameChanged: nameInput.text = nameManager.nextLayoutObjName(name)
    }
    PoseEditorModel { id: poseModel }

    function checkName() {
        // Station objects may bear any name the station does not use yet.
        nameInput.errorType = nameManager.isLayoutObjNameInUse(nameInput.displayText)
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: ui.paneSingleLineControlHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            z: 1
            Label { text: qsTr("Name") }
            TTextInput {
                id: nameInput
                objectName: "toolNameInput"
                width: content.width - pane.labelWidth
                onDisplayTextChanged: pane.checkName()
            }
        }
        PoseEditor {
            id: poseEditor
            objectName: "toolPoseEditor"
            width: content.width
            model: poseModel
        }
        Item {
            width: content.width
            height: importToolBtn.height
            PushButton {
                id: importToolBtn
                objectName: "importToolButton"
                anchors.right: parent.right
                text: qsTr("Import")
                enabled: pane.nameValid && vtl.modelExists(toolModel.path)
                ToolTip.visible: hovered && !enabled
                ToolTip.text: !pane.nameValid ? qsTr("The name is taken.")
                                              : qsTr("The chosen tool's model file is missing")
                onClicked: {
                    vtl.invoke("importTool", [nameInput.displayText, toolModel.path, poseEditor.pos,
                                              poseEditor.quaternion])
                    signalAssistant.closeActionDialog()
                }
            }
        }
    }
}
