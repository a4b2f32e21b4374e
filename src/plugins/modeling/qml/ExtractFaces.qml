import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// Copies faces picked on one part, or all its other faces, into a new part.
Rectangle {
    id: pane
    objectName: "extractFacesPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ExtractFacesModel { id: extractModel }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        FaceSelection {
            objectName: "faceSelection"
            width: content.width
            model: extractModel.faceSelModel
            checked: true
        }
        CheckBox {
            objectName: "sewFacesBox"
            text: qsTr("Sew Faces")
            checked: extractModel.sewFaces
            onCheckedChanged: extractModel.sewFaces = checked
        }
        Row {
            spacing: 10
            anchors.right: parent.right
            PushButton {
                objectName: "extractRemainingButton"
                text: qsTr("Extract Remaining Faces")
                width: 180
                height: ui.paneButtonHeight
                enabled: extractModel.hasSelectedFaces
                onClicked: {
                    extractModel.extractRemainingFaces()
                    actionDialog.close()
                }
            }
            PushButton {
                objectName: "extractButton"
                text: qsTr("Extract")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: extractModel.hasSelectedFaces
                onClicked: {
                    extractModel.extractFaces()
                    actionDialog.close()
                }
            }
        }
    }
}
