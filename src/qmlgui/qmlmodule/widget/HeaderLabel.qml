import QtQuick
import QtQuick.Controls

// One cell of a header row above a tree or table; owners give it the width
// of its column.
Label {
    width: contentWidth
    height: parent ? parent.height : 0
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    color: ui.contentTextColor

    background: Rectangle {
        anchors.fill: parent
        color: ui.tableHeaderColor
    }
}
