import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// Saves the station's current values under a name: which kinds of values
// the state keeps is chosen here. OK saves and closes the pane.
Rectangle {
    id: pane
    objectName: "saveStatePane"
    color: ui.paneBgColor

    function save() {
        vtl.invokeAction("saveSimulationState", [nameInput.text, descriptionInput.text, poseBox.checked,
                                                 jointBox.checked, propertyBox.checked, signalBox.checked])
        // The pane goes with its editor: not from inside its own click.
        Qt.callLater(vtlsim.closeSaveStatePane)
    }

    GridLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        columns: 2
        columnSpacing: 0
        rowSpacing: 12

        Label {
            Layout.preferredWidth: 150
            text: qsTr("State Name")
            color: ui.textColor
        }
        TextField {
            id: nameInput
            objectName: "stateNameInput"
            Layout.fillWidth: true
            color: ui.textColor
        }

        Label {
            Layout.preferredWidth: 150
            Layout.alignment: Qt.AlignTop
            text: qsTr("Description")
            color: ui.textColor
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            TextArea {
                id: descriptionInput
                objectName: "stateDescriptionInput"
                wrapMode: TextEdit.Wrap
                color: ui.textColor
                background: Rectangle {
                    color: ui.paneControlColor
                    border.color: ui.borderColor
                }
            }
        }

        Label {
            Layout.preferredWidth: 150
            Layout.alignment: Qt.AlignTop
            text: qsTr("Values to Save")
            color: ui.textColor
        }
        ColumnLayout {
            spacing: 4
            Label {
                text: qsTr("Object States")
                color: ui.textColor
                font.bold: true
            }
            CheckBox { id: poseBox; objectName: "savePose"; text: qsTr("Pose and Attachment"); checked: true }
            CheckBox { id: jointBox; objectName: "saveJoints"; text: qsTr("Joint Values"); checked: true }
            CheckBox { id: propertyBox; objectName: "saveProperties"; text: qsTr("Property Values"); checked: true }
            CheckBox { id: signalBox; objectName: "saveSignals"; text: qsTr("Signal Values"); checked: true }
        }
    }

    Button {
        objectName: "saveStateOk"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        text: qsTr("OK")
        onClicked: pane.save()
    }
}
