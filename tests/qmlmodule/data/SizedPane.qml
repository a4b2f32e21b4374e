import QtQuick

// A blank pane of a given implicit size.
Item {
    property int paneWidth: 400
    property int paneHeight: 200
    implicitWidth: paneWidth
    implicitHeight: paneHeight
}
