import QtQuick
import QtQuick.Controls
import QtTest

// The controls drawn in the style, checked at the pixels that carry each
// colour; the grab is saved as flat-gallery.png.
TestCase {
    id: testCase
    name: "FlatGallery"
    when: windowShown

    ApplicationWindow {
        id: gallery
        width: 640
        height: 420
        visible: true

        Button { id: button; x: 20; y: 20; text: "Apply" }
        Button { id: disabledButton; x: 120; y: 20; text: "Apply"; enabled: false }
        Button { id: pressedButton; x: 220; y: 20; text: "Apply" }
        CheckBox { id: check; x: 20; y: 70; text: "Check box"; checked: true }
        RadioButton { id: radio; x: 20; y: 100; text: "Radio button"; checked: true }
        MenuItem { id: menu; x: 20; y: 130; text: "Menu item"; checkable: true; checked: true; highlighted: true }
        Slider { id: slider; x: 260; y: 70; value: 0.5; padding: 0 }
        ToolButton { id: tool; x: 260; y: 110; anchors.verticalCenter: undefined; showTitle: true
                     titleText: "Import Tool"; checkable: true; checked: true; icon.source: "qrc:/images/part.svg" }
        ToolButton { id: greyTool; x: 340; y: 110; anchors.verticalCenter: undefined; showTitle: true
                     titleText: "Export Tool"; enabled: false; icon.source: "qrc:/images/part.svg" }
        DialogButtonBox { id: box; x: 20; y: 200; standardButtons: Dialog.Ok | Dialog.Cancel }
        Popup { id: popup; x: 300; y: 240; visible: true; Item { implicitWidth: 100; implicitHeight: 50 } }
    }

    function near(color, expected) {
        const e = Qt.color(expected)
        return Math.abs(color.r - e.r) < 0.02 && Math.abs(color.g - e.g) < 0.02 && Math.abs(color.b - e.b) < 0.02
    }

    function expectColour(image, x, y, expected, what) {
        const c = image.pixel(x, y)
        verify(near(c, expected), what + " at " + x + "," + y + " is " + c + ", expected " + expected)
    }

    function brightest(image, item) {
        let best = 0
        for (let x = item.x; x < item.x + item.width; ++x)
            for (let y = item.y; y < item.y + item.height; ++y)
                best = Math.max(best, image.pixel(x, y).r)
        return best
    }

    function test_gallery() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        tryCompare(popup, "opened", true)
        mousePress(pressedButton, 5, 5)
        waitForRendering(gallery.contentItem)
        const image = grabImage(gallery.contentItem)
        image.save(screenshots.path("flat-gallery"))
        mouseRelease(pressedButton, 5, 5)

        expectColour(image, 3, 300, "#474747", "body")
        expectColour(image, 20, 300, "#474747", "body")
        verify(!near(image.pixel(2, 300), "#474747"), "3-px inset")

        expectColour(image, button.x + 4, button.y + 15, "#535353", "button")
        expectColour(image, button.x, button.y + 15, "#747474", "button border")
        expectColour(image, pressedButton.x + 4, pressedButton.y + 15, "#6F6F6F", "pressed button")
        expectColour(image, disabledButton.x, disabledButton.y + 15, "#676767", "disabled border")
        compare(button.contentItem.color, "#dddddd")
        compare(disabledButton.contentItem.color, "#676767")
        compare(button.background.radius, 4)

        compare(check.indicator.width, 14)
        compare(radio.indicator.width, 14)
        compare(check.contentItem.leftPadding, 18)
        compare(radio.contentItem.leftPadding, 18)
        verify(brightest(image, Qt.rect(check.x, check.y + check.height / 2 - 7, 14, 14)) > 0.7, "check mark")

        expectColour(image, menu.x + 190, menu.y + 3, "#6B6B6B", "highlighted menu item")
        compare(menu.indicator.x, 6)

        expectColour(image, popup.x + popup.width / 2, popup.y + popup.height / 2, "#454545", "popup")
        const right = image.pixel(popup.x + popup.width + 1, popup.y + popup.height / 2)
        const below = image.pixel(popup.x + popup.width / 2, popup.y + popup.height + 1)
        verify(right.r < 0.27 && below.r < 0.27, "shadow right and below: " + right + " " + below)
        expectColour(image, popup.x - 2, popup.y + popup.height / 2, "#474747", "no shadow on the left")

        const grooveY = slider.y + slider.height / 2
        expectColour(image, slider.x + 2, grooveY, "#383838", "groove")
        verify(!near(image.pixel(slider.x + 2, grooveY - 2), "#383838"), "groove is 2 px")
        compare(slider.handle.width, 12)
        expectColour(image, slider.handle.x + slider.x + 6, grooveY, "#D8D8D8", "handle")

        compare(tool.height, 70)
        expectColour(image, tool.x + 3, tool.y + 3, "#232323", "checked tool button")
        verify(tool.children[0].children[2].visible, "two words")
        verify(brightest(image, Qt.rect(tool.x, tool.y + 44, tool.width, 24)) > 0.95, "white words")
        const grey = image.pixel(greyTool.x + greyTool.width / 2, greyTool.y + 8)
        verify(Math.abs(grey.r - grey.g) < 0.02 && Math.abs(grey.g - grey.b) < 0.02, "disabled tool button is grey")

        const buttons = Array.from(box.contentItem.children).filter(c => c.width === 60)
        compare(buttons.length, 2)
        compare(buttons[0].height, 25)
        compare(buttons[1].x - buttons[0].x, 76)
        compare(buttons[0].mapToItem(box, 0, 0).x, 0)
    }
}
