import QtQuick
import QtQuick.Controls

// "True" or "False".
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    property string value: row.value !== undefined ? String(row.value) : "True"
    readonly property bool valid: true
    implicitWidth: 220
    implicitHeight: ui.paneSingleLineControlHeight
    ComboBox {
        objectName: "propertyChoiceBox"
        anchors.fill: parent
        model: ["True", "False"]
        currentIndex: editor.value.toLowerCase() === "false" || editor.value === "0" ? 1 : 0
        onActivated: editor.value = currentText
    }
}
