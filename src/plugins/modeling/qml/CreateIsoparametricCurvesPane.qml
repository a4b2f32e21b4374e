import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Iso-parametric curves of a face picked in the 3D view, previewed on every
// change and created as a part of curve bodies.
Rectangle {
    id: pane
    objectName: "createIsoCurvesPane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateIsoparametricCurvesModel { id: isoModel }

    readonly property bool alongU: isoModel.direction === CreateIsoparametricCurvesModel.PositiveU
                                   || isoModel.direction === CreateIsoparametricCurvesModel.NegativeU

    function setDirection(value) {
        if (isoModel.direction === value)
            return
        isoModel.direction = value
        const u = value === CreateIsoparametricCurvesModel.PositiveU || value === CreateIsoparametricCurvesModel.NegativeU
        isoModel.order = u ? CreateIsoparametricCurvesModel.PositiveV : CreateIsoparametricCurvesModel.PositiveU
        isoModel.updateIso()
    }
    function setOrder(value) {
        if (isoModel.order === value)
            return
        isoModel.order = value
        isoModel.updateIso()
    }

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onFaceClicked(bodyId, faceIndex, btn, modifiers) {
            if (faceInput.checked && bodyId !== 0 && faceIndex !== 0 && btn === Qt.LeftButton)
                isoModel.faceClicked(bodyId, faceIndex)
        }
    }

    component Choice: RadioButton {
        property int value
        property bool isOrder: false
        checked: isOrder ? isoModel.order === value : isoModel.direction === value
        onClicked: isOrder ? pane.setOrder(value) : pane.setDirection(value)
    }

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
                objectName: "curveNameInput"
                id: nameInput
                Layout.fillWidth: true
                height: ui.paneSingleLineControlHeight
                // The section clips what it holds: it keeps room for the
                // warning that hangs below the field.
                Layout.bottomMargin: nameInput.warningHeight
                text: isoModel.curveName
                onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
            }
        }
        FoldLayout {
            title: qsTr("Select face")
            Layout.fillWidth: true
            SelectionInput {
                id: faceInput
                objectName: "faceInput"
                Layout.fillWidth: true
                clearBtnVisible: true
                text: isoModel.faceName !== "" ? isoModel.faceName
                      : checked ? qsTr("Select face from 3D view.") : qsTr("Click here to select face from 3D view.")
                onClearBtnClicked: isoModel.clear()
            }
        }
        FoldLayout {
            title: qsTr("Curve Direction")
            Layout.fillWidth: true
            RowLayout {
                EditPaneText { text: qsTr("Direction"); Layout.preferredWidth: 90 }
                ButtonGroup { id: directions }
                Choice { objectName: "directionPlusU"; text: "+U"; value: CreateIsoparametricCurvesModel.PositiveU; ButtonGroup.group: directions }
                Choice { objectName: "directionMinusU"; text: "-U"; value: CreateIsoparametricCurvesModel.NegativeU; ButtonGroup.group: directions }
                Choice { objectName: "directionPlusV"; text: "+V"; value: CreateIsoparametricCurvesModel.PositiveV; ButtonGroup.group: directions }
                Choice { objectName: "directionMinusV"; text: "-V"; value: CreateIsoparametricCurvesModel.NegativeV; ButtonGroup.group: directions }
            }
            RowLayout {
                EditPaneText { text: qsTr("Order"); Layout.preferredWidth: 90 }
                ButtonGroup { id: orders }
                Choice { objectName: "orderPlusU"; text: "+U"; isOrder: true; enabled: !pane.alongU; value: CreateIsoparametricCurvesModel.PositiveU; ButtonGroup.group: orders }
                Choice { objectName: "orderMinusU"; text: "-U"; isOrder: true; enabled: !pane.alongU; value: CreateIsoparametricCurvesModel.NegativeU; ButtonGroup.group: orders }
                Choice { objectName: "orderPlusV"; text: "+V"; isOrder: true; enabled: pane.alongU; value: CreateIsoparametricCurvesModel.PositiveV; ButtonGroup.group: orders }
                Choice { objectName: "orderMinusV"; text: "-V"; isOrder: true; enabled: pane.alongU; value: CreateIsoparametricCurvesModel.NegativeV; ButtonGroup.group: orders }
            }
        }
        MachiningRange {
            objectName: "machiningRange"
            Layout.fillWidth: true
            model: isoModel.machiningRangeModel
        }
        DriveSettings {
            objectName: "driveSettings"
            Layout.fillWidth: true
            model: isoModel.driveSettingsModel
            useMotionPattern: false
        }
        PushButton {
            objectName: "createButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Create")
            width: ui.paneButtonWidth
            height: ui.paneButtonHeight
            enabled: isoModel.faceName !== "" && isoModel.curvesCount > 0
            onClicked: {
                isoModel.create(nameInput.displayText)
                actionDialog.close()
            }
        }
    }
}
