import QtQuick
import QtQuick.Controls

// "True" or "False", handed on as "1" or "0": the one spelling that the
// station document and every component read alike (the document takes any
// text but "", "0" and "false" as true, so "False" would be stored as true).
Item {
    id: editor
    property int componentId: 0
    property var row: ({})
    // A stored text as the document reads it; a new value is true.
    property string value: row.value !== undefined ? editor.spelled(String(row.value)) : "1"
    readonly property bool valid: true
    implicitWidth: 220
    implicitHeight: ui.paneSingleLineControlHeight

    function spelled(text) {
        return text === "" || text === "0" || text === "false" ? "0" : "1"
    }

    ComboBox {
        objectName: "propertyChoiceBox"
        anchors.fill: parent
        model: ["True", "False"]
        currentIndex: editor.value === "0" ? 1 : 0
        onActivated: (index) => editor.value = index === 1 ? "0" : "1"
    }
}
