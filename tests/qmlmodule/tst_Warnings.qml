import QtQuick
import QtTest
import vantrel
import "Frames.js" as Frames

// The warning line at a pane's foot and the warning bubble under a control.
TestCase {
    id: testCase
    name: "Warnings"
    width: 320
    height: 300
    visible: true
    when: windowShown

    Component {
        id: paneFoot
        Rectangle {
            width: 300
            height: 300
            color: ui.paneBgColor
            property alias buttons: buttons
            property alias warning: warning
            property alias below: below
            Rectangle { id: buttons; width: 300; height: 30; color: "#505050" }
            WarningRect { id: warning; anchors.top: buttons.bottom }
            Rectangle { id: below; anchors.top: warning.bottom; width: 300; height: 10; color: "#707070" }
        }
    }

    function test_warningRect_hiddenTakesNoRoom_shownIsTextPlusTwenty() {
        const pane = createTemporaryObject(paneFoot, testCase)
        const warning = pane.warning
        compare(warning.height, 0)
        compare(warning.anchors.topMargin, 0)
        compare(pane.below.y, 30, "the next control sits where it would without the line")

        warning.text = "Select a part first."
        warning.visible = true
        const text = findChild(warning, "warningText")
        compare(text.lineCount, 1)
        compare(warning.height, Math.max(13, text.font.pixelSize) + 20)
        compare(warning.anchors.topMargin, ui.paneTopMargin)
        compare(pane.below.y, 30 + ui.paneTopMargin + warning.height)
        compare(warning.x, ui.paneLeftMargin)
        compare(warning.width, 300 - ui.paneLeftMargin - ui.paneRightMargin)
        verify(Qt.colorEqual(warning.border.color, "#F66456"))
        verify(Qt.colorEqual(text.color, ui.warningTextColor))
        const icon = findChild(warning, "warningImg")
        compare([icon.x, icon.y, icon.width, icon.height], [10, 10, 12, 12])
        compare(icon.status, Image.Ready)
        compare([text.x, text.y], [32, 9])

        // A long message wraps between icon and border, never elided.
        warning.text = "The values entered conflict: the start of the range must lie before its end, and both inside the curve."
        verify(text.lineCount > 1)
        compare(text.truncated, false)
        compare(warning.height, Math.max(13, text.font.pixelSize * text.lineCount) + 20)

        warning.visible = false
        compare(warning.height, 0)
        compare(pane.below.y, 30)
    }

    Component {
        id: bubble
        WarningBox { width: 200; text: "Input is empty." }
    }

    // Where the horn's colour shows along the box's top rows.
    function hornSpan(box, row) {
        const image = grabImage(box)
        let first = -1, last = -1
        for (let x = 0; x < image.width; ++x) {
            if (Qt.colorEqual(image.pixel(x, row), box.boxColor)) {
                if (first < 0)
                    first = x
                last = x
            }
        }
        return { first: first, last: last, middle: (first + last + 1) / 2 }
    }

    function test_warningBox_hornAtTheMiddle_afterAResizeWhileHidden() {
        const box = createTemporaryObject(bubble, testCase, { x: 10, y: 10 })
        compare(box.implicitHeight, findChild(box, "bubbleText").contentHeight + 12 + box.hornHeight)
        // A canvas that enters a window paints two queued calls later; a slow
        // run may grab before the second.
        Frames.drawn(testCase, box)
        tryVerify(function() { return hornSpan(box, 1).first > 0 }, 5000, "the horn's tip is drawn")
        let tip = hornSpan(box, 1)
        fuzzyCompare(tip.middle, 100, 1)
        const base = hornSpan(box, box.hornHeight - 1)
        verify(base.last - base.first + 1 <= box.hornWidth && base.last - base.first + 1 >= box.hornWidth - 2)

        box.visible = false
        box.width = 300
        box.visible = true
        Frames.drawn(testCase, box)
        tip = hornSpan(box, 1)
        fuzzyCompare(tip.middle, 150, 1)

        // Without an owner's colour the box is white around the horn.
        verify(Qt.colorEqual(grabImage(box).pixel(5, 1), "white"))
    }

    function test_warningBox_growsByWholeLines() {
        const box = createTemporaryObject(bubble, testCase)
        const text = findChild(box, "bubbleText")
        const one = box.implicitHeight
        box.text = "The picked parent cannot hold this object, choose another one in the tree"
        verify(text.lineCount > 1)
        verify(box.implicitHeight > one)
        compare(box.implicitHeight, text.contentHeight + 12 + box.hornHeight)
        box.text = "<b>Robot_1</b>"
        compare(text.textFormat, Text.PlainText)
    }
}
