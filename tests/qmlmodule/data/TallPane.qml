import QtQuick

// A pane taller than any screen, with a mark at its very bottom where a
// pane's buttons would be.
Item {
    implicitWidth: 400
    implicitHeight: 3000
    Rectangle {
        objectName: "bottomMark"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        width: parent.width
        height: 30
        color: "#4080C0"
    }
}
