import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// A face cut out of a picked face by the polygon through points picked on it.
Rectangle {
    id: pane
    objectName: "createTrimmedSurfacePane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateTrimmedSurfaceModel { id: trimModel }
    ButtonGroup { id: pickers }

    Connections {
        target: faceInput.checked && typeof mouseHandler !== "undefined" ? mouseHandler : null
        function onFacePointClicked(bodyId, faceIndex, x, y, z) { trimModel.setFace(bodyId, faceIndex) }
    }

    ColumnLayout {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Select Face") }
        SelectionInput {
            id: faceInput
            objectName: "faceInput"
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            text: trimModel.faceText
            group: pickers
            checked: true
        }
        PointSelection {
            objectName: "trimPoints"
            Layout.fillWidth: true
            model: trimModel.pointSelectModel
            group: pickers
            enabled: trimModel.isFaceSelected
            pointText: trimModel.pointCount === 0 ? qsTr("Click here to select points")
                     : trimModel.pointCount < 3 ? qsTr("At least select three points")
                     : qsTr("Current pointCount = %1").arg(trimModel.pointCount)
        }
        CheckBox {
            objectName: "ignoreFeaturesBox"
            text: qsTr("Ignore face features(Bosses & holes)")
            checked: false
            onCheckedChanged: if (trimModel.isIgnoreFaceFeatures !== checked) trimModel.isIgnoreFaceFeatures = checked
        }
        WhyDisabled {
        Layout.alignment: Qt.AlignRight
        reason: trimModel.isFaceSelected ? qsTr("Pick three points or more on the face.")
                                         : qsTr("Pick a face in the 3D view.")
        PushButton {
            objectName: "createButton"
            text: qsTr("Create")
            width: ui.paneButtonWidth
            height: ui.paneButtonHeight
            enabled: trimModel.isFaceSelected && trimModel.pointCount >= 3
            onClicked: if (trimModel.create()) actionDialog.close()
        }
        }
    }
}
