import QtQuick
import QtQuick.Controls

// A speech bubble under a control, its horn pointing up at the middle of
// the box's top edge. Owners set the box's own colour to the pane's
// background, so only bubble and horn stand out.
Rectangle {
    id: box

    property int hornWidth: ui.warnintBoxHornWidth
    property int hornHeight: ui.warnintBoxHornHeight
    property string boxColor: ui.warnintBoxColor
    property alias text: bubbleText.text

    implicitHeight: bubble.height + hornHeight

    // A hidden canvas does not follow resizes: draw the horn at the width
    // the box has when it shows.
    onVisibleChanged: if (visible) canvas.requestPaint()

    Rectangle {
        id: bubble
        objectName: "bubble"
        width: box.width
        anchors.horizontalCenter: parent.horizontalCenter
        y: box.hornHeight
        height: bubbleText.contentHeight + 2 * bubbleText.padding
        color: box.boxColor

        Text {
            id: bubbleText
            objectName: "bubbleText"
            anchors.fill: parent
            padding: 6
            textFormat: Text.PlainText
            color: ui.contentTextColor
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Canvas {
        id: canvas
        objectName: "horn"
        anchors.fill: parent

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.beginPath()
            ctx.moveTo(width / 2 - box.hornWidth / 2, box.hornHeight)
            ctx.lineTo(width / 2, 0)
            ctx.lineTo(width / 2 + box.hornWidth / 2, box.hornHeight)
            ctx.closePath()
            ctx.fillStyle = box.boxColor
            ctx.fill()
        }
    }
}
