import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// A border curve from a face picked in the 3D view. Picking works; the
// curve itself cannot be made yet, so "Create" stays disabled and says why.
Rectangle {
    id: pane
    objectName: "createBorderCurveFromFacePane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateBorderCurveFromFaceModel { id: borderModel }
    ButtonGroup { id: pickers }

    Connections {
        target: typeof signalAssistant !== "undefined" ? signalAssistant : null
        function onPaneOpened() {
            signalAssistant.setActionDialogTitle(qsTr("Create border curve from face"))
            geometryToolsModel.selectMode = GeometrySelect.Face
        }
    }

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onFaceClicked(bodyId, faceIndex, btn, modifiers) {
            if (faceInput.checked && bodyId !== 0 && faceIndex !== 0 && btn === Qt.LeftButton)
                borderModel.baseFaceClicked(bodyId, faceIndex)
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
            text: nameManager.nextLayoutObjName("BorderCurve")
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        EditPaneText { text: qsTr("Select Face") }
        SelectionInput {
            id: faceInput
            objectName: "baseFaceInput"
            Layout.fillWidth: true
            clearBtnVisible: true
            group: pickers
            text: borderModel.baseFaceName !== "" ? borderModel.baseFaceName
                  : checked ? qsTr("Select face from 3D view.") : qsTr("Click here to select face from 3D view.")
            onClearBtnClicked: borderModel.clearBaseFace()
        }
        WhyDisabled {
            Layout.alignment: Qt.AlignRight
            reason: qsTr("Border curves cannot be created from a face yet.")
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: false
                onClicked: {
                    borderModel.create(nameInput.displayText)
                    actionDialog.close()
                }
            }
        }
    }
}
