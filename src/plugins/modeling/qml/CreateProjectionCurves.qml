import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Curves projected along the normals of picked faces, one joined wire per
// curve, previewed and created as a part of curve bodies.
Rectangle {
    id: pane
    objectName: "createProjectionCurvesPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateProjectionCurveModel { id: projectionModel }
    ButtonGroup { id: inputs }

    Connections {
        target: typeof signalAssistant !== "undefined" ? signalAssistant : null
        function onPaneOpened() {
            nameInput.text = nameManager.nextLayoutObjName("ProjectionCurve")
            signalAssistant.setActionDialogTitle(qsTr("Create Projection Curves"))
            geometryToolsModel.selectMode = GeometrySelect.Body
        }
    }

    ColumnLayout {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Name") }
        TTextInput {
            id: nameInput
            objectName: "curveNameInput"
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            text: nameManager.nextLayoutObjName("ProjectionCurve")
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        CurveSelection {
            objectName: "projectionCurves"
            Layout.fillWidth: true
            model: projectionModel.curveListModel
            group: inputs
        }
        FaceSelection {
            objectName: "faceSelection"
            Layout.fillWidth: true
            model: projectionModel.facesModel
            showSelectionModeControls: false
            group: inputs
        }
        Row {
            spacing: 10
            Layout.alignment: Qt.AlignRight
            PushButton {
                objectName: "previewButton"
                text: qsTr("Preview")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                onClicked: projectionModel.preview()
            }
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                onClicked: projectionModel.create(nameInput.displayText)
            }
        }
    }
}
