import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The five image buttons: face and border per state, the disabled picture,
// and their tips.
TestCase {
    id: testCase
    name: "ImageButtons"
    width: 200
    height: 120
    visible: true
    when: windowShown

    readonly property url swatch: Qt.resolvedUrl("data/swatch.svg")

    Component { id: iconButton; IconButton { width: 40; height: 40; source: testCase.swatch; property bool tipShown: ToolTip.visible } }
    Component { id: iconButtonEx; IconButtonEx { width: 40; height: 40; source: testCase.swatch } }
    Component { id: checkButton; CheckButton { width: 40; height: 40; source: testCase.swatch; checkable: true } }
    Component { id: pressButton; PressButton { width: 40; height: 40; source: testCase.swatch } }
    Component { id: geometryButton; GeometryButton { width: 40; height: 40; source: testCase.swatch } }

    function sum(c) { return c.r + c.g + c.b }
    function spread(c) { return Math.max(c.r, c.g, c.b) - Math.min(c.r, c.g, c.b) }

    function look(button) {
        const image = Frames.drawn(testCase, button)
        return { fill: image.pixel(2, 2), border: image.pixel(0, 20), picture: image.pixel(20, 20) }
    }

    function expectColour(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " is not " + expected)
    }

    function init() { mouseMove(testCase, testCase.width - 1, testCase.height - 1) }

    // normal/hovered/checked: [fill, border]; disabled: how the picture changes;
    // dims: what shows through an effect while disabled (the picture, or the face).
    function test_looks_data() {
        const bg = "#474747", page = ui.titlePageColor.toString(), line = ui.borderColor.toString()
        return [
            { tag: "IconButton", component: iconButton,
              normal: [bg, bg], hovered: ["#3B3B3B", line], checked: ["#3B3B3B", line], disabled: "darker", dims: "picture" },
            { tag: "IconButtonEx", component: iconButtonEx,
              normal: [bg, line], hovered: ["#3B3B3B", line], checked: ["#3B3B3B", line], disabled: "darker", dims: "picture" },
            { tag: "CheckButton", component: checkButton,
              normal: [page, page], hovered: [page, line], checked: ["#835C3B", page], disabled: "grey", dims: "face" },
            { tag: "PressButton", component: pressButton,
              normal: [page, page], hovered: [page, line], checked: [page, page], disabled: "darker", dims: "picture" },
            { tag: "GeometryButton", component: geometryButton,
              normal: [page, page], hovered: ["#835C3B", "#835C3B"], checked: ["#835C3B", "#835C3B"], disabled: "same", dims: "" }
        ]
    }

    function test_looks(data) {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const button = createTemporaryObject(data.component, testCase, { x: 10, y: 10 })
        verify(button)
        let seen = look(button)
        expectColour(seen.fill, data.normal[0], "normal fill")
        expectColour(seen.border, data.normal[1], "normal border")
        const picture = seen.picture
        expectColour(picture, "#E07020", "the picture at its place")

        mouseMove(button, 20, 20)
        tryCompare(button, "hovered", true)
        seen = look(button)
        expectColour(seen.fill, data.hovered[0], "hovered fill")
        expectColour(seen.border, data.hovered[1], "hovered border")

        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        tryCompare(button, "hovered", false)
        button.checked = true
        seen = look(button)
        expectColour(seen.fill, data.checked[0], "checked fill")
        expectColour(seen.border, data.checked[1], "checked border")

        // The effect is made on the first disable, not with the button.
        const dimmed = data.dims === "face" ? button.background : data.dims ? findChild(button, data.dims) : null
        if (dimmed)
            verify(!dimmed.layer.effect, "no effect while never disabled")
        button.enabled = false
        seen = look(button)
        if (dimmed)
            compare(dimmed.layer.effect.status, Component.Ready, dimmed.layer.effect.errorString())
        if (data.disabled === "darker") {
            verify(sum(seen.picture) < sum(picture) - 0.1, "a darker picture: " + seen.picture)
        } else if (data.disabled === "grey") {
            verify(spread(seen.picture) < 0.05, "a grey picture: " + seen.picture)
            verify(spread(seen.fill) < 0.05, "a grey face: " + seen.fill)
        } else {
            expectColour(seen.picture, picture, "an unchanged picture")
        }
        if (data.tag === "PressButton")
            verify(spread(seen.picture) < spread(picture) / 2, "a greyer picture")
        if (data.tag !== "CheckButton")
            expectColour(seen.fill, data.checked[0], "the checked face stays while disabled")
        if (data.tag === "IconButton") {
            mouseMove(button, 20, 20)
            compare(button.hovered, false, "no hover tracking while disabled")
        }

        button.enabled = true
        expectColour(look(button).picture, picture, "enabled again: the picture as it was")
    }

    // Darkened only: a disabled IconButton's picture is the framed button's,
    // which goes through the same darkening alone, not a fade into the face.
    function test_disabledIconButton_isDarkenedNotFaded() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const plain = createTemporaryObject(iconButton, testCase, { x: 10, y: 10, enabled: false })
        const framed = createTemporaryObject(iconButtonEx, testCase, { x: 60, y: 10, enabled: false })
        const seen = Frames.drawn(testCase, plain).pixel(20, 20)
        const darkened = Frames.drawn(testCase, framed).pixel(20, 20)
        verify(sum(darkened) < sum(Qt.color("#E07020")) - 0.1, "the framed button's picture is darker: " + darkened)
        verify(Math.abs(seen.r - darkened.r) < 0.02 && Math.abs(seen.g - darkened.g) < 0.02
               && Math.abs(seen.b - darkened.b) < 0.02, "darkened as " + darkened + ", not " + seen)
    }

    function test_iconButtonTip_showsAfterEnteringAndGoesWhileStillHovered() {
        const button = createTemporaryObject(iconButton, testCase, { x: 10, y: 10, tips: "Remove" })
        mouseMove(button, 20, 20)
        tryCompare(button, "tipShown", true)
        tryCompare(button, "tipShown", false)
        verify(button.hovered, "the pointer is still over the button")
    }

    function test_ownTips_showRightBelowWhileHovered_data() {
        return [ { tag: "CheckButton", component: checkButton }, { tag: "PressButton", component: pressButton },
                 { tag: "GeometryButton", component: geometryButton } ]
    }

    function test_ownTips_showRightBelowWhileHovered(data) {
        const button = createTemporaryObject(data.component, testCase, { x: 10, y: 10, tips: "Teach" })
        const tip = findChild(button, "tip")
        verify(tip)
        compare(tip.visible, false)
        mouseMove(button, 20, 20)
        tryCompare(tip, "visible", true)
        compare(tip.text, "Teach")
        compare(tip.x, 0)
        compare(tip.y, button.height + 2)
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        tryCompare(tip, "visible", false)
        button.tips = ""
        mouseMove(button, 20, 20)
        tryCompare(button, "hovered", true)
        compare(tip.visible, false, "no tip without a text")
    }

    function test_pictureSizes() {
        const plain = createTemporaryObject(iconButton, testCase, { marginValue: 6 })
        const picture = findChild(plain, "picture")
        compare(picture.width, 28)
        plain.fillParent = true
        compare(picture.width, 40, "filling the button whatever the margin")
        plain.width = 33.7
        compare(picture.sourceSize.width, 33, "rendered again at the new whole-pixel size")

        const framed = createTemporaryObject(iconButtonEx, testCase, { width: 26, height: 26, marginValue: 8 })
        const natural = findChild(framed, "picture")
        compare(natural.width, 12)
        compare(natural.x, 7, "centred at its own size")
        framed.marginValue = 2
        compare(natural.x, 7)

        const geometry = createTemporaryObject(geometryButton, testCase)
        compare(findChild(geometry, "picture").width, ui.geometryButtonWidth)
    }
}
