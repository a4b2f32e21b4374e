import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Radial curves across a base face picked in the 3D view, from its hole or
// from its edges with a set of side faces.
Rectangle {
    id: pane
    objectName: "createRadialCurvesPane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateRadialCurvesModel { id: radialModel }
    ButtonGroup { id: pickers }

    property int guidelineType: CreateRadialCurvesModel.InnerBoundary
    readonly property bool ready: radialModel.baseFaceName !== ""
                                  && (guidelineType === CreateRadialCurvesModel.InnerBoundary
                                      || radialModel.sideFaceSelectionModel.faceCount > 0)

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onFaceClicked(bodyId, faceIndex, btn, modifiers) {
            if (baseInput.checked && bodyId !== 0 && faceIndex !== 0 && btn === Qt.LeftButton)
                radialModel.baseFaceClicked(bodyId, faceIndex)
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
            text: radialModel.curveName
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        EditPaneText { text: qsTr("Guideline Type") }
        ListBox {
            objectName: "guidelineBox"
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            textRole: "text"
            valueRole: "value"
            model: [{ "text": qsTr("Inner Boundary"), "value": CreateRadialCurvesModel.InnerBoundary },
                    { "text": qsTr("Intersection Edges"), "value": CreateRadialCurvesModel.IntersectionEdges }]
            onActivated: {
                pane.guidelineType = currentValue
                radialModel.setGuidelineType(currentValue)
                radialModel.clearRadialEdges()
            }
        }
        EditPaneText { text: qsTr("Base Face") }
        SelectionInput {
            id: baseInput
            objectName: "baseFaceInput"
            Layout.fillWidth: true
            clearBtnVisible: true
            group: pickers
            text: radialModel.baseFaceName !== "" ? radialModel.baseFaceName
                  : checked ? qsTr("Select face from 3D view.") : qsTr("Click here to select face from 3D view.")
            onClearBtnClicked: {
                radialModel.clearRadialEdges()
                radialModel.clearBaseFace()
            }
        }
        FaceSelection {
            objectName: "sideSet"
            Layout.fillWidth: true
            title: qsTr("Side Set")
            visible: pane.guidelineType === CreateRadialCurvesModel.IntersectionEdges
            model: radialModel.sideFaceSelectionModel
            group: pickers
        }
        FoldLayout {
            title: qsTr("Curve Order and Direction")
            Layout.fillWidth: true
            RowLayout {
                CheckBox {
                    objectName: "reverseOrderBox"
                    text: qsTr("Reverse Order")
                    onCheckedChanged: {
                        radialModel.setReverseOrder(checked)
                        radialModel.clearRadialEdges()
                    }
                }
                CheckBox {
                    objectName: "reverseDirectionBox"
                    text: qsTr("Reverse Direction")
                    onCheckedChanged: {
                        radialModel.setReverseDirection(checked)
                        radialModel.clearRadialEdges()
                    }
                }
            }
        }
        MachiningRange {
            objectName: "machiningRange"
            Layout.fillWidth: true
            model: radialModel.machiningRangeModel
        }
        DriveSettings {
            objectName: "driveSettings"
            Layout.fillWidth: true
            model: radialModel.driveSettingsModel
            useMotionPattern: false
            useForRadial: true
        }
        BottomArea {
            // The foot spans the whole pane; its row keeps the pane's margin.
            Layout.leftMargin: -content.x
            Layout.minimumWidth: pane.width
            Layout.preferredWidth: pane.width
            Row {
                spacing: 10
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: ui.paneRightMargin
                PushButton {
                    objectName: "previewButton"
                    text: qsTr("Preview")
                    width: ui.paneButtonWidth
                    height: ui.paneButtonHeight
                    enabled: pane.ready
                    onClicked: radialModel.preview()
                }
                PushButton {
                    objectName: "createButton"
                    text: qsTr("Create")
                    width: ui.paneButtonWidth
                    height: ui.paneButtonHeight
                    enabled: pane.ready
                    onClicked: {
                        radialModel.create(nameInput.displayText)
                        actionDialog.close()
                    }
                }
            }
        }
    }
}
