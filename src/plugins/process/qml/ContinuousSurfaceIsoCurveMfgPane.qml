import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Multiple Faces Isocurve" page: a chain of faces, each sharing an edge
// with the one picked before it, and rows of iso curves that run across the
// whole chain. Trims, direction, order and the motion pattern edit the rows
// in place.
Rectangle {
    id: pane
    objectName: "continuousSurfaceIsoCurveMfgPane"

    property alias paneModel: isoModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    ContinuousSurfaceIsoCurveMfgModel { id: isoModel }

    readonly property var directions: [{ display: "U", value: "U" }, { display: "V", value: "V" }]

    function directionIndex() {
        return isoModel.direction === "V" ? 1 : 0
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        FaceSelection {
            objectName: "isoFaces"
            Layout.fillWidth: true
            model: isoModel.facesModel
            checked: true
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Direction and Order")

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                EditPaneText { text: qsTr("Direction"); Layout.preferredWidth: 140 }
                ListBox {
                    id: directionList
                    objectName: "isoDirectionList"
                    Layout.fillWidth: true
                    model: pane.directions
                    textRole: "display"
                    valueRole: "value"
                    currentIndex: pane.directionIndex()
                    onActivated: index => {
                        const chosen = pane.directions[index].value
                        currentIndex = Qt.binding(pane.directionIndex)
                        if (chosen === isoModel.direction)
                            return
                        isoModel.direction = chosen
                        isoModel.updateIso()
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                PushButton {
                    objectName: "reverseOrder"
                    Layout.fillWidth: true
                    text: qsTr("Reverse Order")
                    enabled: isoModel.generateEnabled
                    onClicked: isoModel.reverseOrder()
                }
                PushButton {
                    objectName: "reverseDirection"
                    Layout.fillWidth: true
                    text: qsTr("Reverse Direction")
                    enabled: isoModel.generateEnabled
                    onClicked: isoModel.reverseDirection()
                }
            }
            CheckBox {
                objectName: "mergeConnectedCurves"
                Layout.leftMargin: ui.paneLeftMargin
                text: qsTr("Merge Connected Curves")
                checked: isoModel.mergeConnectedCurves
                onToggled: isoModel.mergeConnectedCurves = checked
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
        }
        EditPaneText {
            objectName: "pickFacesHint"
            Layout.leftMargin: ui.paneLeftMargin
            visible: isoModel.facesModel.faceCount < 2
            text: qsTr("Pick at least two adjoining faces.")
        }
    }
}
