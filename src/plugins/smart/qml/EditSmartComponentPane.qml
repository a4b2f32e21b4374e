import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// The editor of one user component: its name, its I/O connections and its
// property bindings, with the dialogs that add them.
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

    Column {
        x: 24
        y: 16
        width: pane.width - 48
        spacing: 8
        Label {
            objectName: "editSmartComponentTitle"
            text: pane.name
            font.pixelSize: 20
            font.bold: true
        }
        Row {
            spacing: 8
            PushButton {
                objectName: "addConnectionButton"
                width: 160
                text: qsTr("Add I/O Connection")
                onClicked: actionDialog.openPane("qrc:/smart/CreateConnectionPane.qml", [componentModel.componentId])
            }
            PushButton {
                objectName: "addBindingButton"
                width: 160
                text: qsTr("Add Binding")
                onClicked: actionDialog.openPane("qrc:/smart/CreateBindingPane.qml", [componentModel.componentId])
            }
        }
        Label {
            text: qsTr("I/O Connections")
            font.bold: true
        }
        Repeater {
            objectName: "connectionRows"
            model: componentModel.signalConnections
            delegate: Label {
                required property var modelData
                objectName: "connectionRow"
                textFormat: Text.PlainText
                // A click edits the connection.
                MouseArea {
                    anchors.fill: parent
                    onClicked: actionDialog.openPane("qrc:/smart/CreateConnectionPane.qml",
                                                     [componentModel.componentId, modelData.id])
                }
                text: editSmartComponentModel.getComponentName(modelData.srcComponentId) + "."
                      + editSmartComponentModel.getSignalName(modelData.srcComponentId, modelData.srcAttributeId)
                      + " -> " + editSmartComponentModel.getComponentName(modelData.dstComponentId) + "."
                      + editSmartComponentModel.getSignalName(modelData.dstComponentId, modelData.dstAttributeId)
            }
        }
        Label {
            text: qsTr("Bindings")
            font.bold: true
        }
        Repeater {
            objectName: "bindingRows"
            model: componentModel.propertyConnections
            delegate: Label {
                required property var modelData
                objectName: "bindingRow"
                textFormat: Text.PlainText
                // A click edits the binding.
                MouseArea {
                    anchors.fill: parent
                    onClicked: actionDialog.openPane("qrc:/smart/CreateBindingPane.qml",
                                                     [componentModel.componentId, modelData.id])
                }
                text: editSmartComponentModel.getComponentName(modelData.srcComponentId) + "."
                      + editSmartComponentModel.getPropertyName(modelData.srcComponentId, modelData.srcAttributeId)
                      + " -> " + editSmartComponentModel.getComponentName(modelData.dstComponentId) + "."
                      + editSmartComponentModel.getPropertyName(modelData.dstComponentId, modelData.dstAttributeId)
            }
        }
    }
}
