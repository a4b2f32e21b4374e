import QtQuick
import vantrel

// The station in 3D. The mouse handler turns the mouse area's events into
// camera moves and handle drags: middle drag (or Ctrl+Shift+left drag)
// orbits, Ctrl+left drag pans, the wheel zooms toward the point under the
// cursor.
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
        hoverEnabled: true

        onPressed: function(mouse) { MouseHandler.onMousePress(mouse.x, mouse.y, mouse.button, mouse.modifiers) }
        onPositionChanged: function(mouse) {
            MouseHandler.onMouseMove(mouse.x, mouse.y, mouse.buttons, mouse.modifiers)
        }
        onReleased: function(mouse) { MouseHandler.onMouseRelease(mouse.x, mouse.y, mouse.button) }
        onClicked: function(mouse) { MouseHandler.onMouseClick(mouse.x, mouse.y, mouse.button, mouse.modifiers) }
        onWheel: function(wheel) { MouseHandler.onMouseWheel(wheel.x, wheel.y, wheel.angleDelta.x, wheel.angleDelta.y) }
        onExited: MouseHandler.onMouseExited()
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
