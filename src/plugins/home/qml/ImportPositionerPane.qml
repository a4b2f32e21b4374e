import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Puts a positioner of the family the gallery chose into the station: the
// family's positioners with their data and preview, a name and a pose.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "importPositionerPane"

    readonly property int labelWidth: 110
    readonly property bool nameValid: nameInput.errorType === NameManager.ErrorType.None
    readonly property string currentPath: positionerBox.currentIndex >= 0 && positionerModel.positioners.length > positionerBox.currentIndex
                                          ? positionerModel.positioners[positionerBox.currentIndex].path : ""

    implicitWidth: 440
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ImportPositionerModel {
        id: positionerModel
        onNameChanged: nameInput.text = nameManager.nextLayoutObjName(name)
        onPositionersChanged: {
            positionerBox.currentIndex = 0
            updatePositionerInfo(0)
        }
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
            Label { text: qsTr("Positioner") }
            ListBox {
                id: positionerBox
                objectName: "positionerBox"
                width: content.width - pane.labelWidth
                model: positionerModel.positioners
                textRole: "name"
                valueRole: "path"
                onCurrentIndexChanged: positionerModel.updatePositionerInfo(currentIndex)
            }
        }
        Row {
            spacing: ui.paneUnderControlMargin
            Image {
                objectName: "positionerPreview"
                width: 150
                height: 150
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(300, 300)
                source: positionerModel.path !== "" ? "image://library/" + positionerModel.path : ""
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                EditPaneText { visible: positionerModel.capacity > 1e-6; text: qsTr("Capacity: ") + positionerModel.capacity + " kg" }
                EditPaneText { visible: positionerModel.height > 1e-6; text: qsTr("Height: ") + positionerModel.height + " mm" }
                EditPaneText { visible: positionerModel.diameter > 1e-6; text: qsTr("Diameter: ") + positionerModel.diameter + " mm" }
                EditPaneText { visible: positionerModel.length > 1e-6; text: qsTr("Length: ") + positionerModel.length + " mm" }
            }
        }
        Row {
            z: 1
            Label { text: qsTr("Name") }
            TTextInput {
                id: nameInput
                objectName: "positionerNameInput"
                width: content.width - pane.labelWidth
                onDisplayTextChanged: pane.checkName()
            }
        }
        PoseEditor {
            id: poseEditor
            objectName: "positionerPoseEditor"
            width: content.width
            model: poseModel
        }
        Item {
            width: content.width
            height: importButton.height
            PushButton {
                id: importButton
                objectName: "importPositionerButton"
                anchors.right: parent.right
                text: qsTr("Import")
                enabled: pane.nameValid && vtl.modelExists(pane.currentPath)
                ToolTip.visible: hovered && !enabled
                ToolTip.text: !pane.nameValid ? qsTr("The name is taken.")
                                              : qsTr("The chosen positioner's model file is missing")
                onClicked: {
                    if (vtl.invoke("importPositioner", [nameInput.displayText, pane.currentPath, poseEditor.pos,
                                                        poseEditor.quaternion]) > 0)
                        signalAssistant.closeActionDialog()
                }
            }
        }
    }
}
