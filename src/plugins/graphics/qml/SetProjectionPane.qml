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
            checked: true
            onClicked: graphicsOptionModel.setCameraProjection("perspective")
        }
    }
}
