import QtQuick
import vantrel

// A labelled number input: 2 decimals unless told otherwise.
Row {
    id: row

    property alias text: label.text
    property alias value: box.value
    property alias from: box.from
    property alias to: box.to
    property alias step: box.step
    property alias decimals: box.decimals
    readonly property alias editingValue: box.editingValue

    function setValue(v) { box.value = v }

    height: ui.paneSingleLineControlHeight

    EditPaneText {
        id: label
        width: 170
        height: row.height
        verticalAlignment: Text.AlignVCenter
    }
    TSpinBox {
        id: box
        objectName: row.objectName + "_box"
        width: row.width - label.width
        height: row.height
        decimals: 2
    }
}
