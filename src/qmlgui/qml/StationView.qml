import QtQuick
import QtQuick.Window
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
        acceptedButtons: Qt.LeftButton | Qt.MiddleButton | Qt.RightButton
        property bool isMovingHandle: false
        hoverEnabled: true

        onPressed: function(mouse) { mouseHandler.onMousePress(mouse.x, mouse.y, mouse.button, mouse.modifiers) }
        onPositionChanged: function(mouse) {
            mouseHandler.onMouseMove(mouse.x, mouse.y, mouse.buttons, mouse.modifiers)
        }
        onReleased: function(mouse) { mouseHandler.onMouseRelease(mouse.x, mouse.y, mouse.button) }
        onClicked: function(mouse) { mouseHandler.onMouseClick(mouse.x, mouse.y, mouse.button, mouse.modifiers) }
        onWheel: function(wheel) { mouseHandler.onMouseWheel(wheel.x, wheel.y, wheel.angleDelta.x, wheel.angleDelta.y) }
        onExited: mouseHandler.onMouseExited()
    }

    // The snap marker and the measurement results follow the view's own
    // models once the GUI library has published them. Their positions are
    // in device pixels.
    readonly property var snapModel: typeof geometrySnap !== "undefined" ? geometrySnap : null
    readonly property var measureModel: typeof geometryMeasure !== "undefined" ? geometryMeasure : null
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    Item {
        id: snapMarker
        objectName: "snapMarker"
        visible: view.snapModel !== null && view.snapModel.visible
        x: (view.snapModel ? view.snapModel.screenPos.x : 0) / view.pixelRatio - width / 2
        y: (view.snapModel ? view.snapModel.screenPos.y : 0) / view.pixelRatio - height / 2
        width: 14
        height: 14
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: "#ffd21f"
            border.width: 2
        }
        Rectangle { anchors.centerIn: parent; width: 4; height: 4; color: "#ffd21f" }
    }

    ListModel { id: measureBoxes }
    ListModel { id: measureCrosses }
    Connections {
        target: view.measureModel
        function onMeasurementInfoAdded(text, pos) { measureBoxes.append({ "label": text, "px": pos.x, "py": pos.y }) }
        function onMeasurementCrossAdded(pos) { measureCrosses.append({ "px": pos.x, "py": pos.y }) }
        function onMeasurementInfoCleared() {
            measureBoxes.clear()
            measureCrosses.clear()
        }
        function onMeasurementInfoPosChanged(boxPositions, cPositions) {
            for (let i = 0; i < boxPositions.length && i < measureBoxes.count; ++i)
                measureBoxes.set(i, { "px": boxPositions[i].x, "py": boxPositions[i].y })
            for (let j = 0; j < cPositions.length && j < measureCrosses.count; ++j)
                measureCrosses.set(j, { "px": cPositions[j].x, "py": cPositions[j].y })
        }
    }
    Repeater {
        model: measureCrosses
        delegate: Item {
            x: model.px / view.pixelRatio - 6
            y: model.py / view.pixelRatio - 6
            width: 12
            height: 12
            Rectangle { anchors.centerIn: parent; width: 12; height: 2; rotation: 45; color: "#ff5a36" }
            Rectangle { anchors.centerIn: parent; width: 12; height: 2; rotation: -45; color: "#ff5a36" }
        }
    }
    Repeater {
        model: measureBoxes
        delegate: Rectangle {
            objectName: "measurementBox"
            property string label: model.label
            x: model.px / view.pixelRatio + 8
            y: model.py / view.pixelRatio - height - 8
            width: boxText.implicitWidth + 12
            height: boxText.implicitHeight + 6
            radius: 3
            color: "#e6202630"
            border.color: "#ffd21f"
            Text {
                id: boxText
                anchors.centerIn: parent
                text: model.label
                textFormat: Text.PlainText
                color: "#ffffff"
                font.pixelSize: 12
            }
        }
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
