import QtQuick
import QtQuick.Controls
import vantrel

// The camera's projection.
Rectangle {
    id: pane
    objectName: "setProjectionPane"
    color: ui.paneBgColor
    implicitWidth: 300
    implicitHeight: content.implicitHeight + 20

    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Projection"))

    Column {
        id: content
        x: 10
        y: 10
        RadioButton {
            objectName: "projectionPerspective"
            text: qsTr("Perspective")
            checked: graphicsOptionModel.cameraProjection === "perspective"
            onClicked: graphicsOptionModel.setCameraProjection("perspective")
        }
        RadioButton {
            objectName: "projectionOrthographic"
            text: qsTr("Orthographic")
            checked: graphicsOptionModel.cameraProjection === "orthographic"
            onClicked: graphicsOptionModel.setCameraProjection("orthographic")
        }
    }
}
