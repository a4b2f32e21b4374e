import QtQuick
import QtQuick.Controls
import plugin.graphics
import vantrel

// How bodies are drawn: shaded, shaded with their edges, as wire frames or
// as their triangles.
Rectangle {
    id: pane
    objectName: "setDisplayModePane"
    color: ui.paneBgColor
    implicitWidth: 300
    implicitHeight: content.implicitHeight + 20

    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Display Style"))

    Column {
        id: content
        x: 10
        y: 10
        Repeater {
            model: [
                { "text": qsTr("Shading"), "mode": GraphicsOption.Shading },
                { "text": qsTr("Shading with Wire Frame"), "mode": GraphicsOption.ShadingWithWireFrame },
                { "text": qsTr("Wire Frame"), "mode": GraphicsOption.WireFrame },
                { "text": qsTr("Triangulation"), "mode": GraphicsOption.Triangulation }
            ]
            RadioButton {
                objectName: "displayMode_" + index
                text: modelData.text
                checked: graphicsOptionModel.displayMode === modelData.mode
                onClicked: graphicsOptionModel.setDisplayMode(modelData.mode)
            }
        }
    }
}
