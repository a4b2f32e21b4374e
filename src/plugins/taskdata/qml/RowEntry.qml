import QtQuick
import QtQuick.Controls

// An entry that some rows of a menu's kind do not have: hidden, and no gap
// left, for the others.
MenuItem {
    property bool shown: true
    property int menuWidth: 250
    visible: shown
    width: menuWidth
    height: shown ? implicitHeight : 0
}
