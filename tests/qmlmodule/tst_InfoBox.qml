import QtQuick
import QtTest
import vantrel

// The info box over a view area of its own, with the environment and the
// info box model it listens to played by the test: where it places itself
// for each anchor point, its size, and when it draws its horn.
TestCase {
    id: testCase
    name: "InfoBox"
    width: 420
    height: 320
    visible: true
    when: windowShown

    QtObject {
        id: environment
        property real devicePixelRatio: 1
    }
    QtObject {
        id: infoBoxModel
        signal boxVisibleChanged(bool visible)
    }

    Rectangle {
        id: view
        width: 400
        height: 300
        color: "#2B2B2B"
    }

    Component {
        id: infoBox
        InfoBox { text: "Weld seam 3" }
    }

    function make(props) {
        const box = createTemporaryObject(infoBox, view, props || {})
        verify(box)
        return box
    }
    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function cleanup() { environment.devicePixelRatio = 1 }

    function test_placement_data() {
        // w and h stand for the box's width and height.
        return [
            { tag: "top-left", p: (w, h) => Qt.point(10, 10), position: InfoBox.DownRight },
            { tag: "top-right", p: (w, h) => Qt.point(395, 10), position: InfoBox.DownLeft },
            { tag: "bottom-right", p: (w, h) => Qt.point(395, 290), position: InfoBox.UpLeft },
            { tag: "room right and above", p: (w, h) => Qt.point(100, 200), position: InfoBox.UpRight },
            { tag: "ending exactly at the right edge goes left", p: (w, h) => Qt.point(400 - w, 200),
              position: InfoBox.UpLeft },
            { tag: "one pixel short of the edge stays right", p: (w, h) => Qt.point(399 - w, 200),
              position: InfoBox.UpRight },
            { tag: "exactly its height below the top stays above", p: (w, h) => Qt.point(100, h),
              position: InfoBox.UpRight },
            { tag: "one pixel less goes below", p: (w, h) => Qt.point(100, h - 1), position: InfoBox.DownRight },
        ]
    }
    function test_placement(data) {
        const box = make()
        const p = data.p(box.width, box.height)
        box.hornPos = p
        compare(box.position, data.position)
        // The tip, wherever the box went, is the anchor point.
        const canvas = part(box, "canvas")
        fuzzyCompare(box.x + canvas.point0.x, p.x, 1e-6)
        fuzzyCompare(box.y + canvas.point0.y, p.y, 1e-6)
        // The bubble leaves the horn's band on the anchor's side free.
        const bubble = part(box, "bubble")
        const left = data.position === InfoBox.UpLeft || data.position === InfoBox.DownLeft
        const up = data.position === InfoBox.UpLeft || data.position === InfoBox.UpRight
        compare(bubble.x, left ? 0 : box.hornWidth)
        compare(bubble.y, up ? 0 : box.hornHeight)
    }

    function test_hornPoints_data() {
        return [
            { tag: "UpLeft", position: InfoBox.UpLeft, points: [[60, 27], [50, 15], [44, 19]] },
            { tag: "UpRight", position: InfoBox.UpRight, points: [[0, 27], [16, 19], [10, 15]] },
            { tag: "DownLeft", position: InfoBox.DownLeft, points: [[60, 0], [50, 12], [44, 8]] },
            { tag: "DownRight", position: InfoBox.DownRight, points: [[0, 0], [16, 8], [10, 12]] },
        ]
    }
    function test_hornPoints(data) {
        const box = make()
        // A box of 60 × 27 and its bubble of 50 × 19.
        const points = [box.getPoint0(data.position, 60, 27), box.getPoint1(data.position, 50, 19),
                        box.getPoint2(data.position, 50, 19)]
        for (let i = 0; i < 3; ++i)
            compare([points[i].x, points[i].y], data.points[i], "point " + i)
    }

    function test_size_data() {
        return [
            { tag: "ratio 1", ratio: 1, text: "Weld seam 3", font: 11, height: 27 },
            { tag: "ratio 2", ratio: 2, text: "Weld seam 3", font: 18, height: 52 },
            { tag: "two lines", ratio: 1, text: "Weld seam 3\nTool 2", font: 11, height: 38 },
        ]
    }
    function test_size(data) {
        environment.devicePixelRatio = data.ratio
        const box = make({ text: data.text })
        const text = part(box, "bubbleText")
        compare(text.font.pixelSize, data.font)
        compare(box.height, data.height)
        compare(part(box, "bubble").height, data.height - box.hornHeight)
        compare(box.width, text.contentWidth + 12 + box.hornWidth)
    }

    function test_longTextWidensTheBoxOnOneLine() {
        const box = make()
        const narrow = box.width
        box.text = "A very long event text without any line break in it at all"
        compare(part(box, "bubbleText").lineCount, 1)
        compare(box.height, 27)
        verify(box.width > narrow + 150)
        // Markup from an event's text is shown as it is.
        box.text = "<b>bold</b>"
        compare(part(box, "bubbleText").textFormat, Text.PlainText)
    }

    function test_hornIsDrawnOnEveryShowAndCornerChange() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const box = make()
        const canvas = part(box, "canvas")
        box.hornPos = Qt.point(100, 200)
        const painted = createTemporaryObject(spy, testCase, { target: canvas, signalName: "painted" })
        // The first drawing, whenever it comes, is not counted.
        painted.wait()
        painted.clear()
        // The model shows the box again after every move, also one that keeps the corner.
        infoBoxModel.boxVisibleChanged(true)
        painted.wait()
        compare(box.position, InfoBox.UpRight)
        infoBoxModel.boxVisibleChanged(false)
        box.hornPos = Qt.point(10, 10)
        painted.wait()
        compare(painted.count, 2, "hiding draws nothing, a new corner draws")

        // Bubble and horn in one colour, the horn's tip on the anchor point.
        const image = grabImage(view)
        image.save(screenshots.path("info-box-down-right"))
        const inside = Qt.point(10 + 4, 10 + 3)
        verify(Qt.colorEqual(image.pixel(inside.x, inside.y), "#FFE2C8"), String(image.pixel(inside.x, inside.y)))
        verify(Qt.colorEqual(image.pixel(22, 20), "#FFE2C8"), "the bubble's margin")
        verify(Qt.colorEqual(image.pixel(5, 30), "#2B2B2B"), "beside the horn the view shows")
    }

    Component {
        id: spy
        SignalSpy {}
    }
}
