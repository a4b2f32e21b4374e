import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Section curves of picked faces by parallel planes normal to one axis,
// previewed and then created as a part of curve bodies.
Rectangle {
    id: pane
    objectName: "createSectionCurvePane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateSectionCurveModel { id: sectionModel }

    ColumnLayout {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        FoldLayout {
            title: qsTr("Name")
            Layout.fillWidth: true
            TTextInput {
                id: nameInput
                objectName: "curveNameInput"
                Layout.fillWidth: true
                height: ui.paneSingleLineControlHeight
                // The section clips what it holds: it keeps room for the
                // warning that hangs below the field.
                Layout.bottomMargin: nameInput.warningHeight
                text: nameManager.nextLayoutObjName("SectionCurve")
                onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
            }
        }
        FoldLayout {
            title: qsTr("Section Plane Normal Direction")
            Layout.fillWidth: true
            ListBox {
                objectName: "directionBox"
                Layout.fillWidth: true
                height: ui.paneSingleLineControlHeight
                textRole: "text"
                valueRole: "value"
                model: [{ "text": qsTr("X Axis"), "value": CreateSectionCurveModel.X },
                        { "text": qsTr("Y Axis"), "value": CreateSectionCurveModel.Y },
                        { "text": qsTr("Z Axis"), "value": CreateSectionCurveModel.Z }]
                currentIndex: 2
                onCurrentValueChanged: sectionModel.sectionDirection = currentValue
                Component.onCompleted: sectionModel.sectionDirection = CreateSectionCurveModel.Z
            }
        }
        FaceSelection {
            objectName: "faceSelection"
            Layout.fillWidth: true
            model: sectionModel.facesModel
            checked: true
        }
        MachiningRange {
            objectName: "machiningRange"
            Layout.fillWidth: true
            model: sectionModel.machiningRangeModel
        }
        DriveSettings {
            objectName: "driveSettings"
            Layout.fillWidth: true
            model: sectionModel.driveSettingsModel
            useMotionPattern: false
        }
        Row {
            spacing: 10
            Layout.alignment: Qt.AlignRight
            PushButton {
                objectName: "previewButton"
                text: qsTr("Preview")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                onClicked: sectionModel.preview()
            }
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: sectionModel.facesModel.faceCount > 0
                onClicked: {
                    sectionModel.create(nameInput.displayText)
                    actionDialog.close()
                }
            }
        }
    }
}
