import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Create Curve Operation" page: curve objects picked from the tree and
// the plane whose normal the manufacturing vectors follow; "Select Plane"
// takes a planar face clicked in the 3D view.
Rectangle {
    id: pane
    objectName: "createCurveMfgPane"

    property alias paneModel: curveModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    CreateCurveMfgModel { id: curveModel }

    // Curves are picked while the page shows: turning to another page, or
    // closing the dialog, stops taking the tree's selection.
    onVisibleChanged: curvePicks.checked = visible

    readonly property var planes: [
        { display: qsTr("XY Plane"), value: CreateCurveMfgModel.XY },
        { display: qsTr("YZ Plane"), value: CreateCurveMfgModel.YZ },
        { display: qsTr("ZX Plane"), value: CreateCurveMfgModel.ZX },
        { display: qsTr("Select Plane"), value: CreateCurveMfgModel.UserSelected }
    ]
    readonly property bool userPlane: planeList.currentIndex === 3

    Connections {
        target: mouseHandler
        enabled: pane.userPlane && planeInput.checked
        function onFaceClicked(bodyId, faceIndex, btn, modifiers) {
            if (btn === Qt.LeftButton && bodyId !== 0 && faceIndex !== 0)
                curveModel.faceClicked(bodyId, faceIndex)
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        // The curves' and the plane's pickers: one on at a time.
        ButtonGroup { id: pickers }
        CurveSelection {
            id: curvePicks
            objectName: "curvePicks"
            Layout.fillWidth: true
            model: curveModel.curveListModel
            group: pickers
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Reference Plane")

            ListBox {
                id: planeList
                objectName: "referencePlaneList"
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                model: pane.planes
                textRole: "display"
                valueRole: "value"
                currentIndex: curveModel.referencePlane
                // The model keeps the face; a new plane choice drops it.
                onActivated: index => {
                    curveModel.referencePlane = pane.planes[index].value
                    curveModel.clearSelectedPlane()
                    planeInput.checked = index === 3
                    if (index === 3)
                        geometryToolsModel.selectMode = GeometrySelect.Face
                }
            }
            SelectionInput {
                id: planeInput
                objectName: "selectPlane"
                visible: pane.userPlane
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                Layout.topMargin: ui.paneUnderControlMargin
                height: ui.paneSingleLineControlHeight
                clearBtnVisible: true
                group: pickers
                text: curveModel.selectedPlaneName
                onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Face
                onClearBtnClicked: curveModel.clearSelectedPlane()
            }
        }
    }
}
