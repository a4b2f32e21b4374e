import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Radial Curve" page: a base face, the guideline (the face's hole or
// where it meets side faces), direction and order, the machining range and
// the drive settings. "Preview" computes the radial edges when none are held.
Rectangle {
    id: pane
    objectName: "createRadialCoverageMfgPane"

    property alias paneModel: radialModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    CreateRadialCoverageMfgModel { id: radialModel }
    ButtonGroup { id: pickers }

    // The guideline chosen in the list; the model is told, and its held
    // edges dropped, on every choice.
    property bool intersection: false
    function chooseGuideline(type) {
        intersection = type === CreateRadialCoverageMfgModel.IntersectionEdges
        radialModel.setGuidelineType(type)
        radialModel.clearRadialEdges()
    }

    // Side faces count only along the intersection edges: faces that arrive
    // while the list shows the inner boundary (an edited operation's) bring
    // that choice with them.
    Connections {
        target: radialModel.sideFaceSelectionModel
        function onFaceChanged() {
            if (!pane.intersection && radialModel.sideFaceSelectionModel.faceCount > 0)
                pane.chooseGuideline(CreateRadialCoverageMfgModel.IntersectionEdges)
        }
    }

    // Only a left click on a face, while the base face field picks.
    Connections {
        target: mouseHandler
        enabled: baseInput.checked
        function onFaceClicked(bodyId, faceIndex, btn, modifiers) {
            if (btn === Qt.LeftButton && bodyId !== 0 && faceIndex !== 0)
                radialModel.baseFaceClicked(bodyId, faceIndex)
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
            title: qsTr("Base Face")

            SelectionInput {
                id: baseInput
                objectName: "baseFace"
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                height: ui.paneSingleLineControlHeight
                clearBtnVisible: true
                group: pickers
                checked: true
                text: radialModel.baseFaceName
                onCheckedChanged: if (checked) geometryToolsModel.selectMode = GeometrySelect.Face
                onClearBtnClicked: {
                    radialModel.clearRadialEdges()
                    radialModel.clearBaseFace()
                }
                Component.onCompleted: geometryToolsModel.selectMode = GeometrySelect.Face
            }
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Guideline")

            ListBox {
                objectName: "guidelineType"
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                textRole: "display"
                valueRole: "value"
                model: [
                    { display: qsTr("Inner Boundary"), value: CreateRadialCoverageMfgModel.InnerBoundary },
                    { display: qsTr("Intersection Edges"), value: CreateRadialCoverageMfgModel.IntersectionEdges }
                ]
                currentIndex: pane.intersection ? 1 : 0
                onActivated: index => {
                    pane.chooseGuideline(model[index].value)
                    currentIndex = Qt.binding(() => pane.intersection ? 1 : 0)
                }
            }
        }
        FaceSelection {
            objectName: "sideFaces"
            Layout.fillWidth: true
            visible: pane.intersection
            title: qsTr("Side Faces")
            model: radialModel.sideFaceSelectionModel
            group: pickers
        }
        CheckBox {
            objectName: "reverseDirection"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Reverse Direction")
            checked: radialModel.reverseDir
            onToggled: {
                radialModel.reverseDir = checked
                radialModel.clearRadialEdges()
            }
        }
        CheckBox {
            objectName: "reverseOrder"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Reverse Order")
            checked: radialModel.reverseOrder
            onToggled: {
                radialModel.reverseOrder = checked
                radialModel.clearRadialEdges()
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
            useForRadial: true
            model: radialModel.driveSettingsModel
        }
        Text {
            objectName: "radialHint"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            Layout.bottomMargin: ui.paneUnderControlMargin
            // Only what an empty field cannot tell by itself.
            visible: radialModel.baseFaceName !== "" && !radialModel.generateEnabled
            text: pane.intersection ? radialModel.generateHint
                                    : radialModel.generateHint + " "
                                      + qsTr("Radial curves start from a hole: pick a face with one or choose "
                                             + "Intersection Edges.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "red"
            font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            Layout.bottomMargin: ui.paneUnderControlMargin
            PushButton {
                objectName: "previewRadial"
                Layout.preferredWidth: 160
                text: qsTr("Preview")
                enabled: radialModel.generateEnabled
                ToolTip.visible: !enabled && hovered
                ToolTip.text: radialModel.generateHint
                onClicked: radialModel.preview()
            }
        }
    }
}
