import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Sectioning Curves" page: the picked faces cut by parallel planes
// across a chosen axis of the part. Nothing is computed until "Preview" (or
// Generate); a section that cannot be made is explained at the foot.
Rectangle {
    id: pane
    objectName: "multipleFacesSectionCurveMfgPane"

    property alias paneModel: sectionModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    MultipleFacesSectionCurveMfgModel { id: sectionModel }

    readonly property var axes: [
        { display: qsTr("X Axis"), value: MultipleFacesSectionCurveMfgModel.X },
        { display: qsTr("Y Axis"), value: MultipleFacesSectionCurveMfgModel.Y },
        { display: qsTr("Z Axis"), value: MultipleFacesSectionCurveMfgModel.Z }
    ]

    function axisIndex() {
        return pane.axes.findIndex(entry => entry.value === sectionModel.sectionDirection)
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        FaceSelection {
            objectName: "sectionFaces"
            Layout.fillWidth: true
            model: sectionModel.facesModel
            checked: true
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Section Normal")

            ListBox {
                objectName: "sectionDirectionList"
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                model: pane.axes
                textRole: "display"
                valueRole: "value"
                currentIndex: pane.axisIndex()
                onActivated: index => {
                    sectionModel.sectionDirection = pane.axes[index].value
                    currentIndex = Qt.binding(pane.axisIndex)
                }
            }
        }
        MachiningRange {
            objectName: "machiningRange"
            Layout.fillWidth: true
            model: sectionModel.machiningRangeModel
        }
        DriveSettings {
            objectName: "driveSettings"
            Layout.fillWidth: true
            model: sectionModel.driveSettingsModel
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            PushButton {
                objectName: "previewSections"
                Layout.preferredWidth: 160
                text: qsTr("Preview")
                enabled: sectionModel.facesModel.faceCount > 0
                ToolTip.visible: !enabled && hovered
                ToolTip.text: qsTr("Pick at least one face first.")
                onClicked: sectionModel.preview()
            }
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: warning.visible ? warning.height : 0
            WarningRect {
                id: warning
                objectName: "sectionWarning"
                anchors.top: parent.top
                text: sectionModel.warningText
                visible: sectionModel.warningText !== ""
            }
        }
    }
}
