import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Curves across a list of guide curves, through evenly spaced points of each
// guide or through points spaced along the guides from a central spine.
Rectangle {
    id: pane
    objectName: "createMultiGuideCurvePane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property bool bySpine: guideModel.pattern === CreateMultiGuideCurveModel.Spine
    readonly property bool ready: guideModel.curveListModel.curveCount > 1
                                  && (!bySpine || guideModel.spineCurveName !== "")

    CreateMultiGuideCurveModel { id: guideModel }
    ButtonGroup { id: inputs }

    Connections {
        target: spineInput.checked && typeof treeSelectionModel !== "undefined" ? treeSelectionModel : null
        function onSelectionChanged() { guideModel.selectSpineCurve() }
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
            text: guideModel.curveName
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        CurveSelection {
            objectName: "guideSelection"
            Layout.fillWidth: true
            title: qsTr("Select Guide Curves")
            model: guideModel.curveListModel
            group: inputs
        }
        EditPaneText { text: qsTr("Pattern") }
        ListBox {
            objectName: "patternBox"
            z: 2
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            textRole: "text"
            valueRole: "value"
            model: [{ "text": qsTr("Evenly Sample"), "value": CreateMultiGuideCurveModel.Sample },
                    { "text": qsTr("Central Spine"), "value": CreateMultiGuideCurveModel.Spine }]
            currentIndex: 1
            onCurrentValueChanged: if (currentValue !== undefined) guideModel.pattern = currentValue
        }
        EditPaneText { visible: pane.bySpine; text: qsTr("Central Spine Curve") }
        SelectionInput {
            id: spineInput
            objectName: "spineInput"
            visible: pane.bySpine
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            text: guideModel.spineCurveName
            group: inputs
            onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Body
        }
        NumberRow {
            objectName: "spacingInput"
            visible: pane.bySpine
            Layout.fillWidth: true
            text: qsTr("Spacing")
            from: 0; to: 1000000; value: 0
            onValueChanged: guideModel.spacing = value
        }
        NumberRow {
            objectName: "leftCountInput"
            visible: pane.bySpine
            Layout.fillWidth: true
            text: qsTr("Forward Spine Curve Count")
            from: 0; to: 1000000; decimals: 0; value: 0
            onValueChanged: guideModel.leftCount = value
        }
        NumberRow {
            objectName: "rightCountInput"
            visible: pane.bySpine
            Layout.fillWidth: true
            text: qsTr("Afterward Spine Curve Count")
            from: 0; to: 1000000; decimals: 0; value: 0
            onValueChanged: guideModel.rightCount = value
        }
        EditPaneText { visible: !pane.bySpine; text: qsTr("Stepover") }
        ListBox {
            objectName: "stepoverTypeBox"
            visible: !pane.bySpine
            enabled: false
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            textRole: "text"
            valueRole: "value"
            model: [{ "text": qsTr("Constant"), "value": CreateMultiGuideCurveModel.Constant },
                    { "text": qsTr("Number"), "value": CreateMultiGuideCurveModel.Number }]
            currentIndex: 1
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Each guide curve is divided into the same number of points")
        }
        NumberRow {
            objectName: "stepoverInput"
            visible: !pane.bySpine
            Layout.fillWidth: true
            text: guideModel.stepoverType === CreateMultiGuideCurveModel.Constant ? qsTr("Distance (mm)") : qsTr("Number")
            from: 0; to: 1000000
            decimals: guideModel.stepoverType === CreateMultiGuideCurveModel.Constant ? 2 : 0
            value: guideModel.stepover
            onValueChanged: guideModel.stepover = value
        }
        Row {
            spacing: 10
            Layout.alignment: Qt.AlignRight
            PushButton {
                objectName: "previewButton"
                text: qsTr("Preview")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pane.ready
                onClicked: guideModel.preview()
            }
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pane.ready
                onClicked: {
                    guideModel.create(nameInput.displayText)
                    actionDialog.close()
                }
            }
        }
    }
}
