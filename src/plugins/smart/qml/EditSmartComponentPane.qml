import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.smart

// The editor of one smart component (or of the station logic): four tabs
// over one view model of the component.
Rectangle {
    id: pane
    objectName: "editSmartComponentPane"
    color: ui.paneBgColor

    property string name
    property var componentId

    SmartComponentModel {
        id: componentModel
        componentId: pane.componentId ? pane.componentId : 0
    }

    Label {
        id: title
        objectName: "editSmartComponentTitle"
        x: 24
        y: 12
        text: pane.name
        textFormat: Text.PlainText
        font.pixelSize: 20
        font.bold: true
    }

    TabBar {
        id: tabs
        objectName: "editorTabs"
        x: 24
        anchors.top: title.bottom
        anchors.topMargin: 8
        width: Math.min(pane.width - 48, 760)
        Repeater {
            model: [qsTr("Compose"), qsTr("Design"), qsTr("Properties and Bindings"), qsTr("Signals and Connections")]
            TabButton {
                required property string modelData
                required property int index
                objectName: ["composeTab", "designTab", "propertiesTab", "signalsTab"][index]
                text: modelData
            }
        }
    }

    StackLayout {
        anchors.top: tabs.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        currentIndex: tabs.currentIndex
        ComposePane { model: componentModel }
        DesignPane { model: componentModel }
        PropertiesAndBindingsPane { model: componentModel }
        SignalsAndConnectionsPane { model: componentModel }
    }
}
