import QtQuick
import QtQuick.Window
import QtTest
import vantrel
import "Frames.js" as Frames

// The floating window of the action panes: the order of its announcements,
// its size rules, placements, modality and its frame.
TestCase {
    id: testCase
    name: "ActionDialog"
    width: 400
    height: 300
    visible: true
    when: windowShown

    // What a pane, its model and the dialog reported, in order.
    QtObject {
        id: dialogEvents
        property var list: []
        function push(text) { list.push(text) }
        function clear() { list = [] }
    }

    // The host's main window and panes the placements read.
    QtObject {
        id: root
        property int x: 100
        property int y: 50
        property int width: 1000
        property int height: 700
    }
    QtObject {
        id: mainRect
        property bool filePageOpened: false
    }
    QtObject {
        id: bottomPane
        property bool visible: true
        property int height: 150
    }
    QtObject {
        id: rightPane
        property bool visible: true
        property int width: 200
    }
    QtObject {
        id: environment
        property int screens: 1
        property real devicePixelRatio: 1
        property bool composites: true
        function displayComposites() { return composites }
        function getScreenSize() { return screens }
        function getAvailableWidth() { return 1280 }
        function getAvailableHeight() { return 800 }
        function getPrimaryAvailableWidth() { return 1280 }
        function getSecondaryAvailableWidth() { return 1280 }
        function getMaxAvailableHeight() { return 800 }
    }

    ActionDialog {
        id: dialog
        onPaneClosed: dialogEvents.push("dialog closed")
    }

    ActionDialog { id: secondDialog }

    Connections {
        target: signalAssistant
        function onPaneClosed() { dialogEvents.push("assistant closed") }
    }

    SignalSpy { id: moveSpy; target: dialog; signalName: "systemMoveStarted" }
    SignalSpy { id: resizeSpy; target: dialog; signalName: "systemResizeStarted" }

    function paneUrl(name) { return Qt.resolvedUrl("data/" + name + ".qml") }

    function init() {
        dialog.platformName = "xcb"
        dialog.centered = false
        dialog.allowClose = true
        dialog.title = ""
        root.x = 100; root.y = 50; root.width = 1000; root.height = 700
        mainRect.filePageOpened = false
        bottomPane.visible = true
        rightPane.visible = true
        environment.screens = 1
        environment.composites = true
        dialog.close()
        dialogEvents.clear()
        moveSpy.clear()
        resizeSpy.clear()
    }

    function cleanupTestCase() { dialog.close() }

    function test_opening_announcesCloseThenLoadsThenOpens() {
        dialog.openPane(paneUrl("DialogTestPane"), [7], { tag: "first" })
        compare(dialogEvents.list, ["dialog closed", "assistant closed", "created first", "opened first [7]"])
        verify(dialog.visible)
        compare(dialog.loaderItem.tag, "first")

        // The old pane goes, its listeners still finding it, before the new one is built.
        dialogEvents.clear()
        dialog.openPane(paneUrl("DialogTestPane"), [8, 9])
        compare(dialogEvents.list, ["dialog closed", "assistant closed", "destroyed first", "created pane",
                                    "opened pane [8,9]"])

        // Without initial properties the pane is still a fresh instance.
        dialogEvents.clear()
        dialog.openPane(paneUrl("DialogTestPane"), [], null)
        compare(dialogEvents.list, ["dialog closed", "assistant closed", "destroyed pane", "created pane",
                                    "opened pane []"])
        dialog.close()
        verify(!dialog.visible)
        compare(dialog.loaderItem, null)
    }

    function test_paneNamesTheDialogThatHostsIt() {
        dialog.openPane(paneUrl("DialogTestPane"), [])
        secondDialog.openPane(paneUrl("DialogTestPane"), [])
        compare(dialog.loaderItem.host, dialog)
        compare(secondDialog.loaderItem.host, secondDialog)
        secondDialog.close()
    }

    function test_modalOpening_closesTwiceAndStaysModalUntilClose() {
        dialog.openModalPane(paneUrl("DialogTestPane"))
        compare(dialogEvents.list, ["dialog closed", "assistant closed", "dialog closed", "assistant closed",
                                    "created pane", "opened pane [null]"])
        compare(dialog.modality, Qt.WindowModal)
        dialog.calculateAndSetPosition()
        compare(dialog.modality, Qt.WindowModal)
        dialog.close()
        compare(dialog.modality, Qt.NonModal)
    }

    function test_sizes_data() {
        return [
            { tag: "400 x 200 pane", url: "SizedPane", properties: { paneWidth: 400, paneHeight: 200 }, width: 416, height: 246 },
            { tag: "no pane", url: "", properties: {}, width: 316, height: 96 },
            { tag: "pane that fails to load", url: "Missing", properties: {}, width: 316, height: 96 },
            { tag: "taller than the screen", url: "SizedPane", properties: { paneWidth: 500, paneHeight: 5000 }, width: 516, height: -1 },
        ]
    }
    function test_sizes(data) {
        if (data.url !== "") {
            if (data.url === "Missing")
                ignoreWarning(new RegExp(".*Missing.qml.*"))
            dialog.openPane(paneUrl(data.url), [], data.properties)
        }
        compare(dialog.width, data.width)
        // Capped, the dialog keeps its bottom rows on the screen at the
        // highest place it is put at.
        compare(dialog.height, data.height < 0 ? dialog.Screen.desktopAvailableHeight - 50 : data.height)
        if (data.height < 0)
            verify(dialog.y + dialog.height <= dialog.Screen.desktopAvailableHeight,
                   "the dialog ends at " + (dialog.y + dialog.height))
    }

    // A pane taller than the screen scrolls to its bottom; one that fits
    // does not scroll at all.
    function test_tallPaneScrollsToItsBottom() {
        dialog.openPane(paneUrl("TallPane"), [], {})
        const scroller = findChild(dialog.contentItem, "paneScroller")
        verify(scroller)
        tryVerify(function() { return scroller.overflowing })
        verify(scroller.interactive)
        const mark = findChild(dialog.loaderItem, "bottomMark")
        verify(mark)
        const shown = function() {
            const at = mark.mapToItem(scroller, 0, 0)
            return at.y >= 0 && at.y + mark.height <= scroller.height
        }
        verify(!shown(), "the bottom starts out of view")
        scroller.contentY = scroller.contentHeight - scroller.height
        verify(shown(), "scrolled, the bottom is in view")
        dialog.close()

        dialog.openPane(paneUrl("SizedPane"), [], { paneWidth: 400, paneHeight: 200 })
        const fitting = findChild(dialog.contentItem, "paneScroller")
        tryCompare(dialog.loaderItem, "height", 196)
        verify(!fitting.overflowing)
        verify(!fitting.interactive)
    }

    function openSized(height) {
        dialog.openPane(paneUrl("SizedPane"), [], { paneWidth: 400, paneHeight: height - 46 })
        compare(dialog.height, height)
    }

    function test_placement_cornerRightMiddleAndClamp() {
        const room = root.height - ui.titleBarHeight - bottomPane.height
        openSized(room)
        compare(dialog.x, Math.trunc(root.x + root.width - (rightPane.width + 8) - 416 - 0.01 + 5))
        compare(dialog.y, Math.trunc(root.y + root.height - (bottomPane.height + 8) - ui.paneSingleLineControlHeight
                                     - room - 0.01 + 5))

        openSized(room + 1)
        compare(dialog.x, root.x + root.width - 416 + 5)
        compare(dialog.y, Math.trunc(root.y + (root.height - room - 1) / 2))

        // A dialog reaching above the window stops 50 below the screen's top.
        root.y = 0
        openSized(room + 200)
        compare(dialog.y, 50)

        // Hidden panes leave their fixed margins.
        root.y = 50
        rightPane.visible = false
        bottomPane.visible = false
        openSized(200)
        compare(dialog.x, Math.trunc(root.x + root.width - 3 - 416 - 0.01 + 5))
        compare(dialog.y, Math.trunc(root.y + root.height - 8 - ui.paneSingleLineControlHeight - 200 - 0.01 + 5))
    }

    function test_placement_filePageCentresAndCenteredKeepsPlace() {
        mainRect.filePageOpened = true
        openSized(600)
        compare(dialog.x, root.x + (root.width - 416) / 2)
        compare(dialog.y, root.y + (root.height - 600) / 2)

        mainRect.filePageOpened = false
        dialog.centered = true
        dialog.x = 33
        dialog.y = 44
        openSized(200)
        compare(dialog.x, 33)
        compare(dialog.y, 44)
    }

    function test_placement_windowsClamp_data() {
        return [
            { tag: "other platform", platform: "xcb", screens: 1, clamped: false },
            { tag: "windows, one screen", platform: "windows", screens: 1, clamped: true },
            { tag: "windows, three screens", platform: "windows", screens: 3, clamped: false },
        ]
    }
    function test_placement_windowsClamp(data) {
        dialog.platformName = data.platform
        environment.screens = data.screens
        root.x = 1000
        openSized(200)
        const corner = Math.trunc(root.x + root.width - (rightPane.width + 8) - 416 - 0.01 + 5)
        compare(dialog.x, data.clamped ? Math.trunc(1280 - 416 / 3) : corner)
    }

    function test_closeButton_followsAllowCloseButCloseAlwaysWorks() {
        dialog.openPane(paneUrl("DialogTestPane"), [])
        const button = findChild(dialog.contentItem, "closeDialog")
        verify(button.enabled)
        dialog.allowClose = false
        verify(!button.enabled)
        dialog.close()
        verify(!dialog.visible)
        // The setting outlives the pane.
        dialog.openPane(paneUrl("DialogTestPane"), [])
        verify(!button.enabled)
        dialog.allowClose = true
        mouseClick(button)
        verify(!dialog.visible)
    }

    function test_drags_startSystemMoveAndResize() {
        dialog.openPane(paneUrl("DialogTestPane"), [])
        tryVerify(function() { return dialog.active }, 3000, "the dialog becomes active")
        const drag = findChild(dialog.contentItem, "dragArea")
        mousePress(drag, 20, 10)
        mouseMove(drag, 40, 12)
        mouseRelease(drag, 40, 12)
        verify(moveSpy.count > 0)

        const zones = [["rightResizeZone", Qt.RightEdge], ["bottomResizeZone", Qt.BottomEdge],
                       ["cornerResizeZone", Qt.RightEdge | Qt.BottomEdge]]
        for (const [name, edges] of zones) {
            resizeSpy.clear()
            const zone = findChild(dialog.contentItem, name)
            mousePress(zone, 5, 5)
            for (let step = 1; step <= 6; ++step)
                mouseMove(zone, 5 + step * 5, 5 + step * 5)
            mouseRelease(zone, 35, 35)
            compare(resizeSpy.count, 1, name)
            compare(resizeSpy.signalArguments[0][0], edges, name)
        }
    }

    function test_frame_screenshot() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        dialog.title = "Test pane"
        dialog.openPane(paneUrl("DialogTestPane"), [], { tag: "in the dialog" })
        // The dialog takes the pane's size as it loads: the frame is read from
        // a grab of the size it has, or the bottom rows would lie outside it.
        let image = Frames.drawn(testCase, dialog.contentItem)
        for (let i = 0; i < 50 && (image.width !== dialog.width || image.height !== dialog.height); ++i) {
            wait(100)
            image = grabImage(dialog.contentItem)
        }
        compare(image.height, dialog.height, "a grab of the dialog's size")
        image.save(screenshots.path("action_dialog"))
        // Transparent margin, white frame, grey title bar, shadow below.
        compare(String(image.pixel(12, 12)), "#d8d8d8")
        compare(String(image.pixel(12, 10 + 30 + 20)), "#eef3fa")
        compare(String(image.pixel(10, dialog.height - 11)), "#eef3fa")
        verify(image.pixel(2, 2).a < 0.05)
        const below = image.pixel(dialog.width / 2, dialog.height - 8)
        const above = image.pixel(dialog.width / 2, 6)
        verify(below.a > above.a, "the shadow lies below the frame")

        // Under a pane that draws nothing the frame is white. The dialog takes
        // the pane's size as it loads: a grab taken before that is the old
        // size, and its middle may lie outside it.
        dialog.openPane(paneUrl("SizedPane"), [])
        Frames.drawn(testCase, dialog.contentItem)
        const middle = () => String(grabImage(dialog.contentItem).pixel(dialog.width / 2, dialog.height / 2))
        for (let i = 0; i < 50 && middle() !== "#ffffff"; ++i)
            wait(100)
        compare(middle(), "#ffffff")
    }

    // With no compositing manager a clear pixel shows black on screen: the
    // dialog's margin is an opaque frame, its pane where it was. The display
    // is read again at each opening.
    function test_frame_withoutCompositingIsOpaque() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const drawnAt = (x, y) => {
            let image = Frames.drawn(testCase, dialog.contentItem)
            for (let i = 0; i < 50 && (image.width !== dialog.width || image.height !== dialog.height); ++i) {
                wait(100)
                image = grabImage(dialog.contentItem)
            }
            return image.pixel(x, y)
        }
        environment.composites = false
        dialog.openPane(paneUrl("DialogTestPane"), [])
        verify(!dialog.composited)
        compare(String(drawnAt(0, 0)), String(dialog.frameColor), "an opaque corner")
        compare(String(drawnAt(dialog.width / 2, dialog.height - 1)), String(dialog.frameColor), "an opaque bottom margin")
        compare(String(drawnAt(12, 12)), "#d8d8d8", "the title bar where it was")

        environment.composites = true
        dialog.openPane(paneUrl("DialogTestPane"), [])
        verify(dialog.composited)
        verify(drawnAt(2, 2).a < 0.05, "the clear shadow margin is back")
    }
}
