import QtQuick
import QtQuick.Controls

// A main window with its Close button and a modal dialog of its own.
Window {
    id: closingWindow
    width: 400
    height: 300
    visible: true
    property int closeClicks: 0
    property int closings: 0
    property alias dialog: dialog
    onClosing: function(close) { closingWindow.closings++ }

    Button {
        id: closeWindowButton
        text: "Close"
        onClicked: { closingWindow.closeClicks++; closingWindow.close() }
    }
    Dialog {
        id: dialog
        modal: true
        anchors.centerIn: parent
        width: 300
        height: 200
        title: "Create new station"
    }
}
