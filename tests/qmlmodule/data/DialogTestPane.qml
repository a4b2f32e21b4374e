import QtQuick

// A pane as the plug-ins write them: its model listens for the announcement
// of its own opening once, from the moment the pane is built.
Rectangle {
    id: pane
    property string tag: "pane"
    // The dialog that hosts this pane, as panes name it.
    readonly property var host: actionDialog
    implicitWidth: 400
    implicitHeight: 200
    color: "#EEF3FA"

    Text {
        anchors.centerIn: parent
        text: "Test pane " + pane.tag
        color: "#252525"
    }

    Component.onCompleted: {
        dialogEvents.push("created " + tag)
        const model = function(args) {
            signalAssistant.paneOpened.disconnect(model)
            dialogEvents.push("opened " + tag + " " + JSON.stringify(args))
        }
        signalAssistant.paneOpened.connect(model)
    }
    Component.onDestruction: dialogEvents.push("destroyed " + tag)
}
