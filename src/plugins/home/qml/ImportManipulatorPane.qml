import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Puts a robot of one family of the model library into the station: the
// family's robots with their data and preview, a name and a base pose. A
// robot that is only on the web library is fetched first.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "importManipulatorPane"

    // Set by the opener (the robot gallery).
    property string family: ""
    property string path: ""
    property bool isLocal: true
    property var current: ({})
    readonly property int labelWidth: 110
    readonly property bool nameValid: nameInput.errorType === NameManager.ErrorType.None
    readonly property bool canImport: nameValid && path !== ""
                                      && (isLocal || robots.process === "100%")

    implicitWidth: 440
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ImportManipulatorModel { id: robots }
    PoseEditorModel { id: poseModel }

    function selectRow(row) {
        current = robots.get(row)
        if (current.path === undefined)
            return
        path = current.path
        isLocal = current.isLocal
        nameInput.text = nameManager.nextLayoutObjName(current.name)
        if (!isLocal)
            robots.downloadModel(current.url)
    }
    function checkName() {
        // Station objects may bear any name the station does not use yet.
        nameInput.errorType = nameManager.isLayoutObjNameInUse(nameInput.displayText)
    }
    function importRobot() {
        vtl.invoke("vtl.importManipulator", [nameInput.displayText, path, poseEditor.pose])
        signalAssistant.closeActionDialog()
    }

    onFamilyChanged: {
        robots.setFamily(family)
        modelBox.currentIndex = 0
        selectRow(0)
    }
    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Import Manipulator"))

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
            Label { text: qsTr("Robot") }
            ListBox {
                id: modelBox
                objectName: "robotBox"
                width: content.width - pane.labelWidth
                model: robots
                textRole: "name"
                onActivated: (index) => pane.selectRow(index)
            }
        }
        Row {
            spacing: ui.paneUnderControlMargin
            Image {
                objectName: "robotPreview"
                width: 150
                height: 150
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(300, 300)
                source: pane.current.imgsource !== undefined ? pane.current.imgsource : ""
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                EditPaneText { objectName: "reachText"; text: qsTr("Reach: ") + (pane.current.reach || "") + " m" }
                EditPaneText { text: qsTr("Payload: ") + (pane.current.payload || "") + " kg" }
                EditPaneText { text: qsTr("Weight: ") + (pane.current.weight || "") + " kg" }
                EditPaneText { text: qsTr("Repeatability: ") + (pane.current.repeatability || "") + " mm" }
                EditPaneText {
                    objectName: "downloadText"
                    visible: !pane.isLocal
                    text: qsTr("Downloading model... %1").arg(robots.process)
                }
            }
        }
        Row {
            z: 1
            Label { text: qsTr("Name") }
            TTextInput {
                id: nameInput
                objectName: "robotNameInput"
                width: content.width - pane.labelWidth
                onDisplayTextChanged: pane.checkName()
            }
        }
        PoseEditor {
            id: poseEditor
            objectName: "robotPoseEditor"
            width: content.width
            model: poseModel
        }
        Item {
            width: content.width
            height: importManipulatorBtn.height
            PushButton {
                id: importManipulatorBtn
                objectName: "importRobotButton"
                anchors.right: parent.right
                text: qsTr("Import")
                enabled: pane.canImport
                ToolTip.visible: hovered && !enabled
                ToolTip.text: !pane.nameValid ? qsTr("The name is taken.")
                            : pane.path === "" ? qsTr("Choose a robot model first")
                            : robots.process === "Failed!" ? qsTr("The model could not be downloaded; choose it again to retry")
                            : qsTr("The model is still being downloaded")
                onClicked: pane.importRobot()
            }
        }
    }
}
