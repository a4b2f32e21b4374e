import QtQuick
import QtQuick.Controls

// The frame a value is given in; "World" is the one offered.
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    property string value: row.value !== undefined && String(row.value) !== "" ? String(row.value) : "World"
    readonly property bool valid: true
    implicitWidth: 220
    implicitHeight: ui.paneSingleLineControlHeight
    ComboBox {
        anchors.fill: parent
        model: ["World"]
        onActivated: editor.value = currentText
    }
}
