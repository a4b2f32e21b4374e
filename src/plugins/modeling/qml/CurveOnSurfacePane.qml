import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// A curve on a picked face: the parameter-plane line between two picked
// points (optionally out to the face's boundary) or the iso curve through one.
Rectangle {
    id: pane
    objectName: "curveOnSurfacePane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property bool iso: typeBox.currentValue === CurveOnSurfaceModel.IsoCurve

    CurveOnSurfaceModel { id: curveModel }
    ButtonGroup { id: pickers }

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        function onFacePointClicked(bodyId, faceIndex, x, y, z) {
            if (faceInput.checked)
                curveModel.setFace(bodyId, faceIndex)
            else if (startInput.checked)
                curveModel.setPoint(bodyId, faceIndex, x, y, z, true)
            else if (endInput.checked)
                curveModel.setPoint(bodyId, faceIndex, x, y, z, false)
        }
        function onPointClicked(bodyId) {
            if (startInput.checked)
                curveModel.setPoint(bodyId, true)
            else if (endInput.checked)
                curveModel.setPoint(bodyId, false)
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
            text: curveModel.curveName
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        EditPaneText { text: qsTr("Curve Type") }
        ListBox {
            id: typeBox
            objectName: "curveTypeBox"
            z: 2
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            textRole: "text"
            valueRole: "value"
            model: [{ "text": qsTr("Two Points Curve"), "value": CurveOnSurfaceModel.TwoPoints },
                    { "text": qsTr("Isoparametric Curve"), "value": CurveOnSurfaceModel.IsoCurve }]
            currentIndex: 0
            onCurrentValueChanged: if (currentValue !== undefined) curveModel.setCurveType(currentValue)
        }
        EditPaneText { text: qsTr("Select Face") }
        SelectionInput {
            id: faceInput
            objectName: "faceInput"
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            text: curveModel.faceText
            group: pickers
            checked: true
        }
        EditPaneText { text: pane.iso ? qsTr("Select Point") : qsTr("Select Start Point") }
        SelectionInput {
            id: startInput
            objectName: "startPointInput"
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            text: curveModel.startPointText
            group: pickers
        }
        EditPaneText { visible: !pane.iso; text: qsTr("Select End Point") }
        SelectionInput {
            id: endInput
            objectName: "endPointInput"
            visible: !pane.iso
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            text: curveModel.endPointText
            group: pickers
        }
        EditPaneText { visible: pane.iso; text: qsTr("Direction") }
        ListBox {
            objectName: "isoDirectionBox"
            visible: pane.iso
            z: 1
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            model: ["U", "V"]
            currentIndex: 0
            onCurrentTextChanged: curveModel.setIsoDirection(currentText)
        }
        CheckBox {
            objectName: "extendBox"
            text: qsTr("Extend curve to boundary")
            checked: false
            enabled: !pane.iso
            ToolTip.visible: hovered && !enabled
            ToolTip.text: qsTr("An iso curve always runs across the whole face")
            onCheckedChanged: curveModel.setExtendCurveToBoundary(checked)
        }
        PushButton {
            objectName: "createButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Create")
            width: ui.paneButtonWidth
            height: ui.paneButtonHeight
            enabled: curveModel.startPointText !== "" && (pane.iso || curveModel.endPointText !== "")
            onClicked: {
                curveModel.create(nameInput.displayText)
                actionDialog.close()
            }
        }
    }
}
