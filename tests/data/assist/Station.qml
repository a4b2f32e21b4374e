import QtQuick

// A main window without the file menu: a station pattern stops at its entry.
Window {
    id: root
    width: 200
    height: 100
    visible: true
}
