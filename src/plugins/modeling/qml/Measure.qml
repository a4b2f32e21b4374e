import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// The length of an edge picked on a face, and measurements between points
// and objects picked in the 3D view, shown there.
Rectangle {
    id: pane
    objectName: "measurePane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    MeasureModel { id: measureModel }

    readonly property var tools: typeof geometryToolsModel !== "undefined" ? geometryToolsModel : null
    // Measuring between picks ends with the pane, and its results with it.
    Component.onDestruction: {
        if (tools) {
            tools.keepMeasurements = false
            tools.measureMode = GeometryMeasure.None
        }
    }

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onFaceEdgeClicked(bodyId, faceIndex, edge, edgeParam, btn, modifiers) {
            if (curveInput.checked)
                measureModel.onEdgeClicked(bodyId)
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Select Curve") }
        SelectionInput {
            id: curveInput
            objectName: "curveInput"
            width: content.width
            checked: true
            text: measureModel.curveName
        }
        EditPaneText { text: qsTr("Measure Between Picks") }
        ListBox {
            id: kindBox
            objectName: "measureModeBox"
            width: content.width
            height: ui.paneSingleLineControlHeight
            textRole: "text"
            valueRole: "value"
            model: [{ text: qsTr("Off"), value: GeometryMeasure.None },
                    { text: qsTr("Distance"), value: GeometryMeasure.Distance },
                    { text: qsTr("Angle"), value: GeometryMeasure.Angle },
                    { text: qsTr("Diameter"), value: GeometryMeasure.Diameter },
                    { text: qsTr("Minimum Distance"), value: GeometryMeasure.MinDistance }]
            currentIndex: pane.tools ? Math.max(0, indexOfValue(pane.tools.measureMode)) : 0
            onActivated: (index) => {
                // A click then measures between picks, not the curve under it.
                if (index > 0)
                    curveInput.checked = false
                if (pane.tools)
                    pane.tools.measureMode = valueAt(index)
            }
        }
        Text {
            width: content.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: ui.contentTextColor
            visible: kindBox.currentIndex > 0
            text: ["", qsTr("Click two points in the 3D view."), qsTr("Click three points: the angle is at the first."),
                   qsTr("Click three points on a circle."), qsTr("Select two objects.")][kindBox.currentIndex]
        }
        CheckBox {
            objectName: "keepMeasurementsBox"
            text: qsTr("Keep Measurements")
            checked: pane.tools ? pane.tools.keepMeasurements : false
            onClicked: if (pane.tools) pane.tools.keepMeasurements = checked
        }
        EditPaneText { text: qsTr("Results") }
        TextArea {
            objectName: "resultsText"
            width: content.width
            height: 200
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            text: measureModel.results
            color: ui.contentTextColor
            background: Rectangle { color: ui.paneControlColor }
        }
        Item {
            width: content.width
            height: okButton.height
            PushButton {
                id: okButton
                objectName: "okButton"
                anchors.right: parent.right
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                text: qsTr("OK")
                onClicked: actionDialog.close()
            }
        }
    }
}
