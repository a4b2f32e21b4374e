import QtQuick
import QtQuick.Controls
import plugin.smart

// One of the poses of the mechanism that the property it depends on names.
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    property string value: row.value !== undefined ? String(row.value) : ""
    // The pane that holds the editors: it knows the value being edited of
    // the property this one depends on.
    property var pane: null
    readonly property bool valid: true
    implicitWidth: 220
    implicitHeight: ui.paneSingleLineControlHeight
    IndexPropertyValueListModel {
        id: choices
        componentId: editor.componentId
        propertyId: editor.row.id ? editor.row.id : 0
        dependentValue: editor.pane && editor.row.dependent ? editor.pane.valueOf(editor.row.dependent) : undefined
    }
    ComboBox {
        objectName: "propertyChoiceBox"
        anchors.fill: parent
        model: choices
        textRole: "value"
        onActivated: editor.value = currentText
        Component.onCompleted: currentIndex = Math.max(0, find(editor.value))
    }
}
