import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The plug-in row reports only the user's clicks on its box; the click wave
// rings the point it is given and reports the end of one full ring.
TestCase {
    id: testCase
    name: "PluginItemAndClickWave"
    width: 520
    height: 360
    visible: true
    when: windowShown

    Rectangle {
        id: sheet
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component { id: pluginItem; PluginItem { width: 300 } }
    Component { id: clickWave; ClickWave {} }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_pluginItem_emitsForClicksOnly() {
        const row = createTemporaryObject(pluginItem, sheet, { title: "Path Planning" })
        const spy = spyOn(row, "checkedChanged")
        const box = findChild(row, "pluginCheckBox")
        compare(row.height, 50)
        compare(box.indicator.width, 16)
        compare(box.indicator.height, 16)

        mouseClick(box)
        mouseClick(box)
        compare(spy.count, 2)
        compare(spy.signalArguments[0][0], true)
        compare(spy.signalArguments[1][0], false)

        // The owner's change shows and emits nothing.
        row.active = true
        verify(box.checked)
        row.active = false
        verify(!box.checked)
        compare(spy.count, 2)

        // A click shows the new state until `active` next changes.
        mouseClick(box)
        verify(box.checked)
        verify(!row.active)
        compare(spy.count, 3)
        row.active = true
        row.active = false
        verify(!box.checked)
    }

    function test_pluginItem_layout_withAndWithoutTitle() {
        const row = createTemporaryObject(pluginItem, sheet, { title: "Path Planning" })
        const box = findChild(row, "pluginCheckBox")
        const image = findChild(row, "pluginImage")
        const title = findChild(row, "pluginTitle")
        compare(box.x, ui.paneLeftMargin)
        compare(image.x, box.x + box.width + ui.paneLeftMargin)
        compare(title.x, image.x + image.width + ui.paneLeftMargin)
        compare(image.width, 30)
        compare(image.sourceSize, Qt.size(30, 30))
        for (const item of [box, image, title])
            compare(item.y + item.height / 2, row.height / 2)
        row.title = ""
        compare(title.width, 0)
    }

    function test_clickWave_twoQuickClicks_giveOneFinish() {
        const wave = createTemporaryObject(clickWave, sheet)
        const finished = spyOn(wave, "animationFinished")
        verify(!wave.visible)
        compare(wave.waveOffset, 0.0)
        wave.click(100, 80)
        verify(wave.visible, "it opens as the ring starts")
        compare(wave.x, 75)
        compare(wave.y, 55)
        wait(100)
        verify(wave.waveOffset > 0.1)
        wave.click(300, 200)
        compare(wave.x, 275)
        compare(wave.y, 175)
        verify(wave.waveOffset < 0.15, "the ring starts again: " + wave.waveOffset)
        finished.wait(1000)
        compare(finished.count, 1)
        compare(wave.waveOffset, 0.4)
        wait(400)
        compare(finished.count, 1)
        verify(wave.visible, "it stays open at its final size")
        // A later click moves the open popup and rings again.
        wave.click(60, 60)
        compare(wave.x, 35)
        finished.wait(1000)
        compare(finished.count, 2)
    }

    // The centre of the reddest pixels around (x, y) in a grab of the sheet.
    function ringCentre(image, x, y) {
        let sumX = 0, sumY = 0, n = 0
        for (let py = y - 30; py <= y + 30; ++py) {
            for (let px = x - 30; px <= x + 30; ++px) {
                const c = image.pixel(px, py)
                if (c.r > 0.5 && c.g < 0.3 && c.b < 0.3) {
                    sumX += px
                    sumY += py
                    ++n
                }
            }
        }
        return n === 0 ? null : Qt.point(sumX / n, sumY / n)
    }

    // A host marking where the user clicks.
    Component {
        id: clickHost
        MouseArea {
            anchors.fill: parent
            property alias wave: hostWave
            onClicked: function(mouse) { hostWave.click(mouse.x, mouse.y) }
            ClickWave { id: hostWave }
        }
    }

    function test_clickWave_ringIsCentredOnTheClickedPoint() {
        const host = createTemporaryObject(clickHost, sheet)
        const wave = host.wave
        const finished = spyOn(wave, "animationFinished")
        mouseClick(sheet, 260, 180)
        finished.wait(1000)
        const image = Frames.drawn(testCase, sheet)
        image.save(screenshots.path("clickwave-ring"))
        const centre = ringCentre(image, 260, 180)
        verify(centre, "a red ring is drawn")
        verify(Math.abs(centre.x - 260) <= 1.5 && Math.abs(centre.y - 180) <= 1.5, centre.x + "," + centre.y)
        // Nothing red at the centre or outside the final ring (12.75 px).
        verify(image.pixel(260, 180).r < 0.5 || image.pixel(260, 180).g > 0.3)
        verify(Qt.colorEqual(image.pixel(260 + 20, 180), image.pixel(10, 10)))
    }

    function test_screenshot_pluginRows() {
        const rows = [{ title: "Path Planning", active: true }, { title: "Smart Components", active: false },
                      { title: "", active: true }]
        for (let i = 0; i < rows.length; ++i)
            createTemporaryObject(pluginItem, sheet, { y: 10 + 50 * i, title: rows[i].title, active: rows[i].active })
        Frames.drawn(testCase, sheet).save(screenshots.path("plugin-items"))
    }
}
