import QtQuick
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Single Face Isocurve" page: one face picked in the 3D view, the
// curves' direction and order, their trims and the drive settings. Every
// change regenerates the preview at once.
Rectangle {
    id: pane
    objectName: "singleSurfaceIsoCurveMfgPane"

    property alias paneModel: isoModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    SingleSurfaceIsoCurveMfgModel { id: isoModel }

    // Only a left click on a face, while the face field picks.
    Connections {
        target: mouseHandler
        enabled: faceInput.checked
        function onFaceClicked(bodyId, faceIndex, btn, modifiers) {
            if (btn === Qt.LeftButton && bodyId !== 0 && faceIndex !== 0)
                isoModel.faceClicked(bodyId, faceIndex)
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
            title: qsTr("Select Face")

            SelectionInput {
                id: faceInput
                objectName: "selectFace"
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                height: ui.paneSingleLineControlHeight
                clearBtnVisible: true
                checked: true
                text: isoModel.faceName
                onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Face
                onClearBtnClicked: isoModel.clear()
                Component.onCompleted: geometryToolsModel.selectMode = GeometrySelect.Face
            }
        }
        IsoDirectionOrder {
            objectName: "isoDirectionOrder"
            Layout.fillWidth: true
            model: isoModel.isoDirectionOrderModel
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
        }
    }
}
