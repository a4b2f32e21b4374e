import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The tool-bar popup closes on Escape, an outside press and an action pane
// coming forward; the veil covers its pane until its opener closes it.
TestCase {
    id: testCase
    name: "ToolBarPopupAndVeil"
    width: 640
    height: 420
    visible: true
    when: windowShown

    Rectangle {
        id: sheet
        anchors.fill: parent
        color: ui.paneBgColor

        Rectangle {
            id: toolButton
            x: 20
            y: 10
            width: 36
            height: 36
            color: "#383838"
        }

        // The same pane twice: the right one gets the veil.
        PaneFace { x: 20; y: 200; height: 200 }
        PaneFace { id: pane; x: 330; y: 60 }
    }

    component PaneFace: Rectangle {
        width: 280
        height: 300
        color: "#4A525E"

        Column {
            x: 12
            y: 12
            spacing: 8
            NormalText { text: "Station Properties" }
            PushButton { text: "Apply" }
            NormalText { text: "Working, please wait" }
        }
    }

    Component {
        id: toolBarPopup
        ToolBarPopup {
            x: 0
            y: toolButton.height + 2
            width: 220
            height: 120
            NormalText { text: "Snap to grid" }
        }
    }

    Component { id: veil; TranslucentPane {} }

    function openPopup() {
        const popup = createTemporaryObject(toolBarPopup, toolButton)
        popup.open()
        tryCompare(popup, "opened", true)
        return popup
    }

    // A popup's Escape is a shortcut, which only the active window gets; the
    // tests sharing one X server take the activation from each other.
    function escapeInActiveWindow() {
        const win = testCase.Window.window
        win.requestActivate()
        tryVerify(function() { return win.active }, 5000, "window active")
        keyClick(Qt.Key_Escape)
    }

    function test_toolBarPopup_closes_data() {
        return [
            { tag: "Escape", close: function(popup) { escapeInActiveWindow() } },
            { tag: "outside press", close: function(popup) { mousePress(sheet, 500, 400); mouseRelease(sheet, 500, 400) } },
            { tag: "action pane", close: function(popup) { signalBridge.actionDialogIsActive() } }
        ]
    }

    function test_toolBarPopup_closes(data) {
        const popup = openPopup()
        data.close(popup)
        tryCompare(popup, "visible", false)
    }

    function test_toolBarPopup_staysOpen_onInsidePress_andClosedOnTheActionPane() {
        const popup = openPopup()
        mouseClick(popup.contentItem, 100, 50)
        wait(50)
        verify(popup.visible, "a press inside keeps it")
        // It keeps the style's padding and shadowed background.
        compare(popup.padding, 10)
        verify(popup.background.layer.enabled)
        popup.close()
        tryCompare(popup, "visible", false)
        signalBridge.actionDialogIsActive()
        wait(50)
        verify(!popup.visible, "closed stays closed")
    }

    function test_veil_staysOnEscapeAndOutsidePress_andFollowsItsPane() {
        const cover = createTemporaryObject(veil, pane)
        cover.open()
        tryCompare(cover, "opened", true)
        keyClick(Qt.Key_Escape)
        mousePress(sheet, 20, 400)
        mouseRelease(sheet, 20, 400)
        wait(50)
        verify(cover.visible)
        compare(cover.x, 0)
        compare(cover.y, 0)
        compare(cover.width, pane.width)
        compare(cover.height, pane.height)
        verify(!cover.modal)
        verify(!cover.dim)
        pane.width = 300
        pane.height = 320
        compare(cover.width, 300)
        compare(cover.height, 320)
        pane.width = 280
        pane.height = 300
        cover.close()
        tryCompare(cover, "visible", false)
    }

    function test_veil_isBlackAtOneFifth() {
        const cover = createTemporaryObject(veil, pane)
        const before = Frames.drawn(testCase, sheet).pixel(pane.x + 200, pane.y + 200)
        cover.open()
        tryCompare(cover, "opened", true)
        const after = Frames.drawn(testCase, sheet).pixel(pane.x + 200, pane.y + 200)
        // 20 % black over the pane: each channel keeps 80 % of its value.
        fuzzyCompare(after.r, before.r * 0.8, 2 / 255)
        fuzzyCompare(after.g, before.g * 0.8, 2 / 255)
        fuzzyCompare(after.b, before.b * 0.8, 2 / 255)
        cover.close()
    }

    function test_screenshot_popupAndVeil() {
        const popup = openPopup()
        const cover = createTemporaryObject(veil, pane)
        cover.open()
        tryCompare(cover, "opened", true)
        Frames.drawn(testCase, sheet).save(screenshots.path("toolbarpopup-and-veil"))
        cover.close()
        popup.close()
    }
}
