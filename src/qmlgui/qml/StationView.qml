import QtQuick
import vtl.gui

// The station in 3D: middle drag (or Ctrl+Shift+left drag) orbits, Ctrl+left
// drag pans, the wheel zooms toward the point under the cursor.
OgreItem {
    id: view
    objectName: "ogreItem"

    // Loading is announced by the station's load; closing only by its state.
    Connections {
        target: typeof vtlstation !== "undefined" ? vtlstation : null
        ignoreUnknownSignals: true
        function onStationChanged() {
            if (!vtlstation.stationOpen)
                view.closeStation()
        }
    }

    MouseArea {
        id: mouseArea
        objectName: "ogreitemMouseArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.MiddleButton
        property bool isMovingHandle: false
        property string gesture: ""
        property real lastX: 0
        property real lastY: 0

        onPressed: function(mouse) {
            lastX = mouse.x
            lastY = mouse.y
            const ctrl = (mouse.modifiers & Qt.ControlModifier) !== 0
            const shift = (mouse.modifiers & Qt.ShiftModifier) !== 0
            if (mouse.button === Qt.MiddleButton || (mouse.button === Qt.LeftButton && ctrl && shift)) {
                gesture = "orbit"
                view.startRotating(mouse.x, mouse.y)
            } else if (mouse.button === Qt.LeftButton && ctrl) {
                gesture = "pan"
            } else {
                gesture = ""
                mouse.accepted = false
            }
        }
        onPositionChanged: function(mouse) {
            const dx = mouse.x - lastX
            const dy = mouse.y - lastY
            if (gesture === "orbit")
                view.rotateScene(dx, dy)
            else if (gesture === "pan")
                view.translateScene(mouse.x, mouse.y, dx, dy)
            lastX = mouse.x
            lastY = mouse.y
        }
        onReleased: gesture = ""
        onWheel: function(wheel) { view.zoom(wheel.x, wheel.y, wheel.angleDelta.x, wheel.angleDelta.y) }
    }

    Text {
        anchors.centerIn: parent
        visible: view.startError !== ""
        text: view.startError
        textFormat: Text.PlainText
        color: "#dddddd"
        font.pixelSize: 14
    }
}
