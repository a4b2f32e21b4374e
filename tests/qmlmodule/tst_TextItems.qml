import QtQuick
import QtTest
import vantrel

// Heights, colours, elision and the tip of the four text items.
TestCase {
    id: testCase
    name: "TextItems"
    width: 300
    height: 120
    visible: true
    when: windowShown

    Component {
        id: pane
        Item {
            width: 200
            height: 100
            property alias normal: normal
            property alias highLight: highLight
            property alias rich: rich
            property alias tab: tab
            NormalText { id: normal; font.pixelSize: 12; textColor: "#FF6B6B"; text: "Normal" }
            HighLightText { id: highLight; y: 20; text: "Title" }
            TRichText { id: rich; x: 20; y: 40; width: 100; text: "Caption" }
            TabButtonText { id: tab; y: 60; text: "Station*" }
        }
    }

    function test_normalText_isPixelSizeTimesLinesTall() {
        const item = createTemporaryObject(pane, testCase).normal
        compare(item.height, 12)
        item.text = "one\ntwo\nthree"
        compare(item.height, 36)
        item.text = "a few words that wrap onto a second line"
        item.width = item.implicitWidth * 0.6
        item.wrapMode = Text.WordWrap
        compare(item.height, 24)
        item.text = "short"
        compare(item.height, 12)
    }

    function test_coloursUnderADisabledPane() {
        const p = createTemporaryObject(pane, testCase)
        const before = [p.highLight.color, p.rich.color, p.tab.color]
        compare(p.normal.color, "#ff6b6b")
        p.enabled = false
        compare(p.normal.color, ui.disabledTextColor)
        compare([p.highLight.color, p.rich.color, p.tab.color], before, "the others keep their colour")
        p.enabled = true
        compare(p.normal.color, "#ff6b6b")
        compare(p.highLight.color, ui.whiteTextColor)
        compare(p.highLight.font.weight, Font.Bold)
    }

    function test_tabButtonText_whiteWhenActive() {
        const tab = createTemporaryObject(pane, testCase).tab
        compare(tab.color, "#c7c7c7")
        tab.isActive = true
        compare(tab.color, "#ffffff")
        compare(tab.horizontalAlignment, Text.AlignHCenter)
    }

    function test_richText_elidesAndTipsTheWholeText() {
        const rich = createTemporaryObject(pane, testCase).rich
        rich.text = "A caption far too long for its hundred pixels"
        verify(rich.truncated)
        const tip = findChild(rich, "tip")
        compare(tip.visible, false)
        mouseMove(rich, 10, 5)
        tryCompare(rich, "hovered", true)
        tryCompare(tip, "visible", true)
        compare(tip.text, rich.text)
        compare(tip.x, 0)
        compare(tip.y, rich.height)
        mouseMove(testCase, 290, 110)
        tryCompare(tip, "visible", false)
        rich.hoverText = "abc"
        rich.text = "Other"
        compare(tip.text, "abc")
    }

    function test_plainText_fromData() {
        const normal = createTemporaryObject(pane, testCase).normal
        normal.text = "<b>Part</b>"
        compare(normal.textFormat, Text.PlainText)
        verify(normal.implicitWidth > 0)
    }

    // The look does not hang on which fonts the machine has: the family is named.
    function test_textsDrawInTheProgramFont() {
        compare(Qt.application.font.family, "DejaVu Sans")
        const item = createTemporaryObject(pane, testCase)
        compare(item.normal.fontInfo.family, "DejaVu Sans")
        compare(item.tab.fontInfo.family, "DejaVu Sans")
    }
}
