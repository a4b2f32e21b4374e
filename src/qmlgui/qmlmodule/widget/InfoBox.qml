import QtQuick
import vantrel

// The 3D view's floating label: a bubble of text whose horn tip touches an
// anchor point. Each new anchor point places the bubble on the side with
// room, right and above by preference. The box is sized in the view's
// device pixels, the coordinates the info box model reports points in.
Rectangle {
    id: box

    enum Position { UpLeft, UpRight, DownLeft, DownRight }

    property int position: InfoBox.UpRight
    property int hornWidth: 10
    property int hornHeight: 8
    property var hornPos: Qt.point(0, 0)
    property string boxColor: "#FFE2C8"
    property alias text: bubbleText.text

    readonly property real ratio: environment.devicePixelRatio

    width: bubble.width + hornWidth
    height: bubbleText.font.pixelSize * bubbleText.lineCount * ratio + 16
    color: Qt.rgba(1, 1, 1, 0)

    function isLeft(p) { return p === InfoBox.UpLeft || p === InfoBox.DownLeft }
    function isUp(p) { return p === InfoBox.UpLeft || p === InfoBox.UpRight }

    // The horn's tip: the box corner nearest the anchor point.
    function getPoint0(p, w, h) {
        return Qt.point(isLeft(p) ? w : 0, isUp(p) ? h : 0)
    }
    // The base point on the bubble's vertical edge nearest the tip.
    function getPoint1(p, w, h) {
        switch (p) {
        case InfoBox.UpLeft: return Qt.point(w, h - 4)
        case InfoBox.UpRight: return Qt.point(hornWidth + 6, h)
        case InfoBox.DownLeft: return Qt.point(w, hornHeight + 4)
        default: return Qt.point(hornWidth + 6, hornHeight)
        }
    }
    // The base point on the bubble's horizontal edge nearest the tip.
    function getPoint2(p, w, h) {
        switch (p) {
        case InfoBox.UpLeft: return Qt.point(w - 6, h)
        case InfoBox.UpRight: return Qt.point(hornWidth, h - 4)
        case InfoBox.DownLeft: return Qt.point(w - 6, hornHeight)
        default: return Qt.point(hornWidth, hornHeight + 4)
        }
    }

    // Both tests are strict; only the parent's right and top edges count.
    function place(p) {
        const w = width
        const h = height
        const right = p.x + w < (parent ? parent.width : 0)
        const below = p.y < h
        x = right ? p.x : p.x - w
        y = below ? p.y : p.y - h
        position = below ? (right ? InfoBox.DownRight : InfoBox.DownLeft)
                         : (right ? InfoBox.UpRight : InfoBox.UpLeft)
    }

    onHornPosChanged: place(hornPos)
    onPositionChanged: canvas.requestPaint()

    Rectangle {
        id: bubble
        objectName: "bubble"
        width: bubbleText.contentWidth + 12
        height: box.height - box.hornHeight
        x: box.isLeft(box.position) ? 0 : box.hornWidth
        y: box.isUp(box.position) ? 0 : box.hornHeight
        color: box.boxColor

        Text {
            id: bubbleText
            objectName: "bubbleText"
            // Placed by value, not by anchors: the box's height follows the
            // text's line count, which the anchors would take for a loop.
            x: 4
            y: 4
            width: bubble.width - 8
            height: bubble.height - 8
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            font.pixelSize: box.ratio === 1 ? 11 : 18
        }
    }

    Canvas {
        id: canvas
        objectName: "canvas"
        anchors.fill: parent

        property point point0: box.getPoint0(box.position, box.width, box.height)
        property point point1: box.getPoint1(box.position, bubble.width, bubble.height)
        property point point2: box.getPoint2(box.position, bubble.width, bubble.height)

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.beginPath()
            ctx.moveTo(point0.x, point0.y)
            ctx.lineTo(point1.x, point1.y)
            ctx.lineTo(point2.x, point2.y)
            ctx.closePath()
            ctx.fillStyle = box.boxColor
            ctx.fill()
        }
    }

    // The model reports every move by showing the box again, even where the
    // corner stays: the horn is drawn anew at the current size.
    Connections {
        target: typeof infoBoxModel === "undefined" ? null : infoBoxModel
        function onBoxVisibleChanged(visible) {
            if (visible)
                canvas.requestPaint()
        }
    }
}
