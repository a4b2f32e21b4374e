import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Puts a linear track made from the gallery's track model into the station:
// standard or mirrored, its travel length, pedestal and robot angle.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "importSysTrackPane"

    readonly property int labelWidth: 160
    readonly property bool nameValid: nameInput.errorType === NameManager.ErrorType.None

    implicitWidth: 440
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ImportSysTrackModel {
        id: trackModel
        type: "STD"
        length: 2
        height: 0
        angle: 0
        onNameChanged: pane.rename()
        onTypeChanged: pane.rename()
        onLengthChanged: pane.rename()
        onHeightChanged: pane.rename()
        onAngleChanged: pane.rename()
    }
    PoseEditorModel { id: poseModel }

    function rename() { nameInput.text = trackModel.generateDeviceName() }
    function checkName() {
        // Station objects may bear any name the station does not use yet.
        nameInput.errorType = nameManager.isLayoutObjNameInUse(nameInput.displayText)
    }
    Component.onCompleted: rename()

    component Label: EditPaneText {
        width: pane.labelWidth
        height: ui.paneSingleLineControlHeight
        verticalAlignment: Text.AlignVCenter
    }
    component Choice: Row {
        id: choiceRow
        property alias label: choiceLabel.text
        property alias box: choiceBox
        property var values: []
        signal chosen(var value)
        Label { id: choiceLabel }
        ListBox {
            id: choiceBox
            objectName: choiceRow.objectName + "_box"
            width: content.width - pane.labelWidth
            onActivated: (index) => parent.chosen(parent.values[index])
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Image {
            objectName: "trackPreview"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(300, 300)
            source: trackModel.path !== "" ? "image://library/" + trackModel.path : ""
        }
        Choice {
            objectName: "trackTypeChoice"
            label: qsTr("Type")
            values: ["STD", "MIR"]
            box.model: [qsTr("Standard"), qsTr("Mirrored")]
            onChosen: (value) => trackModel.type = value
        }
        Choice {
            objectName: "trackLengthChoice"
            label: qsTr("Travel Length (m)")
            values: Array.from({length: 20}, (_, i) => i + 2)
            box.model: values
            onChosen: (value) => trackModel.length = value
        }
        Choice {
            objectName: "trackHeightChoice"
            label: qsTr("Pedestal Height (mm)")
            values: [0, 250, 500]
            box.model: values
            onChosen: (value) => trackModel.height = value
        }
        Choice {
            objectName: "trackAngleChoice"
            label: qsTr("Robot Angle (deg)")
            values: [0, 90, 180, 270]
            box.model: values
            onChosen: (value) => trackModel.angle = value
        }
        Row {
            z: 1
            Label { text: qsTr("Name") }
            TTextInput {
                id: nameInput
                objectName: "trackNameInput"
                width: content.width - pane.labelWidth
                onDisplayTextChanged: pane.checkName()
            }
        }
        PoseEditor {
            id: poseEditor
            objectName: "trackPoseEditor"
            width: content.width
            model: poseModel
        }
        Item {
            width: content.width
            height: importButton.height
            PushButton {
                id: importButton
                objectName: "importTrackButton"
                anchors.right: parent.right
                text: qsTr("Import")
                enabled: pane.nameValid && vtl.modelExists(trackModel.path)
                ToolTip.visible: hovered && !enabled
                ToolTip.text: !pane.nameValid ? qsTr("The name is taken.")
                                              : qsTr("The chosen track's model file is missing")
                onClicked: {
                    if (vtl.invoke("importTrack", [nameInput.displayText, trackModel.type, trackModel.length,
                                                   trackModel.height, trackModel.angle, trackModel.path,
                                                   poseEditor.pos, poseEditor.quaternion]) > 0)
                        signalAssistant.closeActionDialog()
                }
            }
        }
    }
}
