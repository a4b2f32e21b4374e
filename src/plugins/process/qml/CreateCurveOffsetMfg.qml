import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Curve Offset" page: a face and two points on it give the base curve;
// curves on either side of it, one spacing apart, make the operation.
// Clicks on the face fill the face, then the start and the end point.
Rectangle {
    id: pane
    objectName: "createCurveOffsetMfgPane"

    property alias paneModel: offsetModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    CreateCurveOffsetMfgModel { id: offsetModel }
    ButtonGroup { id: pickers }

    readonly property bool edgeKind: offsetModel.baseCurveType === CreateCurveOffsetMfgModel.Edge

    Connections {
        target: mouseHandler
        function onFacePointClicked(bodyId, faceIndex, x, y, z) {
            if (pane.edgeKind || bodyId === 0 || faceIndex === 0)
                return
            if (faceInput.checked) {
                offsetModel.selectFace(bodyId, faceIndex)
                startInput.checked = true
            } else if (startInput.checked) {
                offsetModel.setPoint1(bodyId, faceIndex, x, y, z)
                endInput.checked = true
            } else if (endInput.checked) {
                offsetModel.setPoint2(bodyId, faceIndex, x, y, z)
            }
        }
        function onFaceEdgeClicked(bodyId, faceId, edge, edgeParam, btn, modifiers) {
            if (pane.edgeKind && edgeInput.checked && btn === Qt.LeftButton)
                offsetModel.onFaceEdgeClicked(bodyId, faceId)
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Base Curve")

            ListBox {
                objectName: "baseCurveType"
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                // The stored operation keeps no picked edge, so an edge base
                // could not be edited again.
                enabled: false
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Only a curve between two points can be stored with the operation.")
                model: [qsTr("Curve on Surface"), qsTr("Edge")]
                currentIndex: pane.edgeKind ? 1 : 0
            }
            RowLayout {
                visible: !pane.edgeKind
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("Face"); Layout.preferredWidth: 90 }
                SelectionInput {
                    id: faceInput
                    objectName: "offsetFace"
                    Layout.fillWidth: true
                    Layout.preferredHeight: ui.paneSingleLineControlHeight
                    group: pickers
                    checked: true
                    text: offsetModel.faceName !== "" ? offsetModel.faceName : qsTr("Pick a face")
                    onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Face
                    Component.onCompleted: geometryToolsModel.selectMode = GeometrySelect.Face
                }
            }
            RowLayout {
                visible: !pane.edgeKind
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("Start Point"); Layout.preferredWidth: 90 }
                SelectionInput {
                    id: startInput
                    objectName: "startPoint"
                    Layout.fillWidth: true
                    Layout.preferredHeight: ui.paneSingleLineControlHeight
                    group: pickers
                    text: offsetModel.point1Text !== "" ? offsetModel.point1Text : qsTr("Pick the start point")
                    onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Face
                }
            }
            RowLayout {
                visible: !pane.edgeKind
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("End Point"); Layout.preferredWidth: 90 }
                SelectionInput {
                    id: endInput
                    objectName: "endPoint"
                    Layout.fillWidth: true
                    Layout.preferredHeight: ui.paneSingleLineControlHeight
                    group: pickers
                    text: offsetModel.point2Text !== "" ? offsetModel.point2Text : qsTr("Pick the end point")
                    onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Face
                }
            }
            SelectionInput {
                id: edgeInput
                objectName: "baseEdge"
                visible: pane.edgeKind
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                height: ui.paneSingleLineControlHeight
                group: pickers
                text: offsetModel.edgeName !== "" ? offsetModel.edgeName : qsTr("Pick an edge of a face")
                onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Edge
            }
            CheckBox {
                objectName: "extendToBoundary"
                Layout.leftMargin: ui.paneLeftMargin
                text: qsTr("Extend to Boundary")
                checked: offsetModel.extendToBoundary
                onToggled: offsetModel.extendToBoundary = checked
            }
        }
        MachiningRange {
            objectName: "machiningRange"
            Layout.fillWidth: true
            visible: pane.edgeKind
            useStep: false
            model: offsetModel.machiningRangeModel
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Offsets")

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("Spacing (mm)"); Layout.preferredWidth: 160 }
                TSpinBox {
                    objectName: "spacing"
                    Layout.fillWidth: true
                    from: 0
                    to: 1000
                    decimals: 2
                    step: 1
                    value: offsetModel.spacing
                    onValueChanged: offsetModel.spacing = value
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("Positive Curves"); Layout.preferredWidth: 160 }
                TSpinBox {
                    objectName: "positiveCurves"
                    Layout.fillWidth: true
                    from: 0
                    to: 1000
                    decimals: 0
                    step: 1
                    value: offsetModel.positiveCurves
                    onValueChanged: offsetModel.positiveCurves = value
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("Negative Curves"); Layout.preferredWidth: 160 }
                TSpinBox {
                    objectName: "negativeCurves"
                    Layout.fillWidth: true
                    from: 0
                    to: 1000
                    decimals: 0
                    step: 1
                    value: offsetModel.negativeCurves
                    onValueChanged: offsetModel.negativeCurves = value
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            Layout.topMargin: ui.paneUnderControlMargin
            PushButton {
                objectName: "previewCurveOffset"
                Layout.preferredWidth: 160
                text: qsTr("Preview")
                enabled: pane.edgeKind ? offsetModel.edgeName !== ""
                                       : offsetModel.faceName !== "" && offsetModel.point1Text !== ""
                                         && offsetModel.point2Text !== ""
                ToolTip.visible: !enabled && hovered
                ToolTip.text: pane.edgeKind ? qsTr("Pick an edge of a face first.")
                                            : qsTr("Pick a face and the start and end points on it first.")
                onClicked: pane.edgeKind ? offsetModel.previewEdgeOffset() : offsetModel.previewCurveOnSurface()
            }
        }
    }
}
