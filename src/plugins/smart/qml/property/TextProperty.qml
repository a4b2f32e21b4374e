import QtQuick
import QtQuick.Controls
import vantrel

// The shared form of the property editors: a text field whose text is the
// value, valid while the check accepts it. Choices, when the component
// offers any for the property, come as a drop-down list instead.
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    property string value: row.value !== undefined ? String(row.value) : ""
    property var check: (text) => true
    readonly property bool valid: check(value)
    property var choices: []
    property alias field: field

    implicitWidth: 220
    implicitHeight: ui.paneSingleLineControlHeight

    TTextField {
        id: field
        objectName: "propertyValueField"
        visible: editor.choices.length === 0
        anchors.fill: parent
        text: editor.value
        color: editor.valid ? ui.contentTextColor : "#ff5a5a"
        onTextEdited: editor.value = text
    }
    ComboBox {
        objectName: "propertyChoiceBox"
        visible: editor.choices.length > 0
        anchors.fill: parent
        model: editor.choices
        currentIndex: Math.max(0, editor.choices.indexOf(editor.value))
        onActivated: editor.value = currentText
    }
}
