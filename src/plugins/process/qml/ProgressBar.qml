import QtQuick
import QtQuick.Controls
import vantrel

// The seek bar's time line: the played time, a handle to seek with, and the
// time as minutes:seconds.hundredths.
Item {
    id: line
    objectName: "progressBar"
    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    readonly property var seek: editor ? editor.seekBarModel : null
    readonly property real total: seek ? seek.totalTime : 0
    property real currentTime: 0
    property real position: 0
    property bool seeking: false
    property bool refused: false
    property bool recentlyChanged: false
    property bool hoverHeld: false
    property real hoverTime: 0
    enabled: editor !== null && !editor.inMotion && editor.planned
    focus: true
    activeFocusOnTab: true

    function format(ns) {
        const ms = Math.floor(ns / 1000000)
        const s = Math.floor(ms / 1000)
        const m = Math.floor(s / 60)
        const pad = function(v) { return v < 10 ? "0" + v : String(v) }
        return pad(m) + ":" + pad(s % 60) + "." + pad(Math.floor((ms % 1000) / 10))
    }
    function seekTo(time) {
        if (!line.seek)
            return false
        const ok = line.seek.seekToTime(time)
        line.refused = !ok
        if (ok) {
            line.currentTime = time
            line.position = line.total > 0 ? time / line.total : 0
        }
        return ok
    }
    function ratioAt(x) { return Math.max(0, Math.min(1, (x - track.x) / track.width)) }

    Connections {
        target: line.seek
        function onCurrentTimeChanged(t) {
            if (line.seeking)
                return
            line.currentTime = t
            line.position = line.total > 0 ? t / line.total : 0
            line.recentlyChanged = true
            changeTimer.restart()
        }
        function onPlanChanged() {
            line.currentTime = 0
            line.position = 0
            line.refused = false
        }
    }
    Timer { id: changeTimer; interval: 400; onTriggered: line.recentlyChanged = false }
    // The handle comes only once the pointer rests on the line, not as it passes over.
    Timer { id: hoverTimer; interval: 300; onTriggered: line.hoverHeld = true }

    Keys.onLeftPressed: if (seek) seekTo(Math.max(0, currentTime - seek.timeStep))
    Keys.onRightPressed: if (seek) seekTo(Math.min(total, currentTime + seek.timeStep))

    Text {
        id: timeText
        objectName: "currentTimeText"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 70
        text: line.format(line.currentTime)
        color: ui.contentTextColor
        font.pixelSize: 12
    }
    Rectangle {
        id: track
        objectName: "timeTrack"
        x: timeText.width + 10
        width: parent.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        height: hover.hovered || line.seeking || line.recentlyChanged ? 6 : 4
        Behavior on height { NumberAnimation { duration: 250 } }
        color: "#2E2E2E"
        radius: height / 2
        Rectangle {
            objectName: "playedPart"
            height: parent.height
            radius: parent.radius
            width: parent.width * line.position
            color: "#D56C0E"
        }
        Rectangle {
            objectName: "seekHandle"
            width: 12; height: 12; radius: 6
            x: track.width * line.position - 6
            anchors.verticalCenter: parent.verticalCenter
            color: line.refused ? "#D32F2F" : "#D8D8D8"
            visible: line.hoverHeld || line.seeking || line.recentlyChanged
        }
    }
    Rectangle {
        objectName: "timeBubble"
        width: 78; height: 32
        color: "#353535"
        radius: 4
        visible: line.hoverHeld || line.seeking || line.recentlyChanged
        x: track.x + track.width * line.position - width / 2
        y: -height - 4
        Text {
            anchors.centerIn: parent
            color: ui.contentTextColor
            text: line.format(hover.hovered && !line.seeking ? line.hoverTime : line.currentTime)
        }
    }
    HoverHandler {
        id: hover
        onHoveredChanged: {
            line.hoverHeld = false
            if (hovered)
                hoverTimer.restart()
            else
                hoverTimer.stop()
        }
    }
    MouseArea {
        x: track.x - 10
        width: track.width + 20
        height: parent.height
        hoverEnabled: true
        onPositionChanged: function(mouse) {
            line.hoverTime = line.ratioAt(mouse.x + x) * line.total
            if (pressed)
                line.seekTo(line.ratioAt(mouse.x + x) * line.total)
        }
        onPressed: function(mouse) {
            line.forceActiveFocus()
            line.seeking = true
            line.seekTo(line.ratioAt(mouse.x + x) * line.total)
        }
        onReleased: function(mouse) {
            const ok = line.seekTo(line.ratioAt(mouse.x + x) * line.total)
            line.seeking = false
            if (!ok) {
                line.position = line.total > 0 ? line.currentTime / line.total : 0
                const box = vtl.messageBox(qsTr("Error occurred. See event log for details."))
                if (box)
                    box.show()
            }
        }
    }
}
