import QtQuick
import vantrel

// The material with which bodies are drawn.
Rectangle {
    id: pane
    objectName: "graphicsSettingPane"
    color: ui.paneBgColor
    implicitWidth: 380
    implicitHeight: editor.implicitHeight + 20

    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Graphics Settings"))

    BodyMaterailEditor {
        id: editor
        x: 10
        y: 10
    }
}
