import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The guide-surface page: faces of one part, the axis the guide plane is
// normal to, the drive curves' direction and order, the drive settings and
// an optional trim boundary. The guide plane and its curves follow every
// change; "Preview" projects the curves onto the faces.
Rectangle {
    id: pane
    objectName: "guideSurfaceMfgPane"

    property alias paneModel: guideModel

    implicitWidth: 360
    // The page is taller than most screens: it scrolls within the dialog.
    implicitHeight: Math.min(column.implicitHeight + ui.paneUnderControlMargin, 600)
    color: ui.paneBgColor

    GuideSurfaceMfgModel { id: guideModel }
    ButtonGroup { id: pickers }

    readonly property bool hasFaces: guideModel.facesModel.faceCount > 0

    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Guide Surface Curves"))

    ScrollView {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth
        contentHeight: column.implicitHeight + ui.paneUnderControlMargin

        ColumnLayout {
            id: column
            width: scroller.availableWidth
            spacing: 0

            FaceSelection {
                objectName: "guideFaces"
                Layout.fillWidth: true
                model: guideModel.facesModel
                group: pickers
                checked: true
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("Guide Plane Normal"); Layout.preferredWidth: 160 }
                ListBox {
                    objectName: "drivePlaneNormal"
                    Layout.fillWidth: true
                    model: ["X", "Y", "Z"]
                    currentIndex: 2
                    onActivated: index => guideModel.drivePlaneNormal = index
                }
            }
            IsoDirectionOrder {
                objectName: "isoDirectionOrder"
                Layout.fillWidth: true
                title: qsTr("Drive Curve Direction and Order")
                model: guideModel.isoDirectionOrderModel
            }
            DriveSettings {
                objectName: "driveSettings"
                Layout.fillWidth: true
                model: guideModel.driveSettingsModel
            }
            TrimBoundary {
                objectName: "trimBoundary"
                Layout.fillWidth: true
                model: guideModel.trimBoundaryModel
                group: pickers
            }
            BottomArea {
                objectName: "guideSurfaceBottom"
                Layout.fillWidth: true
                Layout.topMargin: ui.paneUnderControlMargin
                RowLayout {
                    Layout.leftMargin: ui.paneLeftMargin
                    Layout.rightMargin: ui.paneRightMargin
                    Layout.alignment: Qt.AlignRight
                    PushButton {
                        objectName: "previewGuideSurface"
                        Layout.preferredWidth: 120
                        text: qsTr("Preview")
                        enabled: pane.hasFaces
                        ToolTip.visible: !enabled && hovered
                        ToolTip.text: qsTr("Pick at least one face first.")
                        onClicked: guideModel.preview()
                    }
                    PushButton {
                        objectName: "createGuideSurface"
                        Layout.preferredWidth: 120
                        text: qsTr("Create")
                        // No operation holds guide-surface curves yet.
                        enabled: false
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Guide surface curves cannot be stored as an operation yet.")
                    }
                }
            }
        }
    }
}
