import QtQuick
import vantrel

// "Reference Frame": the curve panes take their points in the world frame.
Row {
    id: row
    function reset() { box.currentIndex = 0 }
    height: ui.paneSingleLineControlHeight
    EditPaneText {
        width: 170
        height: row.height
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Reference Frame")
    }
    ListBox {
        id: box
        objectName: "referenceFrameBox"
        width: row.width - 170
        model: [qsTr("World")]
        currentIndex: 0
    }
}
