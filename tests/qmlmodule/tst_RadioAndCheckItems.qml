import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// Flat radio boxes and check rows: widths, the colour tables and the mark.
TestCase {
    id: testCase
    name: "RadioAndCheckItems"
    width: 300
    height: 120
    visible: true
    when: windowShown

    Component { id: radioEx; TRadioButtonEx { text: "+U" } }
    Component { id: radioEx2; TRadioButtonEx2 { text: "RX" } }
    Component { id: checkText; TCheckText { width: 160; text: "Body_1" } }
    Component {
        id: segmented
        Row {
            property alias first: first
            property alias second: second
            TRadioButtonEx { id: first; text: "+U"; checked: true }
            TRadioButtonEx { id: second; text: "-U" }
        }
    }

    function look(item) {
        const image = Frames.drawn(testCase, item)
        return { fill: image.pixel(3, 3), border: image.pixel(0, item.height / 2) }
    }

    function test_widthIsTextWidthPlusTwenty_data() {
        return [ { tag: "TRadioButtonEx", component: radioEx }, { tag: "TRadioButtonEx2", component: radioEx2 } ]
    }

    function test_widthIsTextWidthPlusTwenty(data) {
        const radio = createTemporaryObject(data.component, testCase)
        const label = findChild(radio, "label")
        compare(radio.width, label.width + 20)
        verify(label.width > 0)
        radio.text = ""
        compare(radio.width, 20)
        compare(radio.height, ui.paneSingleLineControlHeight)
    }

    function test_colours_data() {
        const text = ui.contentTextColor.toString(), off = ui.disabledTextColor.toString()
        return [
            { tag: "Ex checked", component: radioEx, checked: true, enabled: true, fill: "#303030", border: "#6F6F6F", text: text },
            { tag: "Ex unchecked", component: radioEx, checked: false, enabled: true, fill: "#535353", border: "#6F6F6F", text: text },
            { tag: "Ex checked disabled", component: radioEx, checked: true, enabled: false, fill: "#303030", border: "#6F6F6F", text: off },
            { tag: "Ex unchecked disabled", component: radioEx, checked: false, enabled: false, fill: "#535353", border: "#6F6F6F", text: off },
            { tag: "Ex2 checked", component: radioEx2, checked: true, enabled: true, fill: "#C0C0C0", border: "#C0C0C0", text: "black" },
            { tag: "Ex2 unchecked", component: radioEx2, checked: false, enabled: true, fill: "#535353", border: "#6F6F6F", text: "white" },
            { tag: "Ex2 checked disabled", component: radioEx2, checked: true, enabled: false, fill: "#535353", border: "#6F6F6F", text: "#676767" },
            { tag: "Ex2 unchecked disabled", component: radioEx2, checked: false, enabled: false, fill: "#535353", border: "#6F6F6F", text: "#676767" }
        ]
    }

    function test_colours(data) {
        const radio = createTemporaryObject(data.component, testCase, { checked: data.checked, enabled: data.enabled })
        const seen = look(radio)
        verify(Qt.colorEqual(seen.fill, data.fill), "fill " + seen.fill)
        verify(Qt.colorEqual(seen.border, data.border), "border " + seen.border)
        verify(Qt.colorEqual(findChild(radio, "label").color, data.text), "text " + findChild(radio, "label").color)
    }

    function test_siblingsAreExclusive_andTheCheckedOneStays() {
        const row = createTemporaryObject(segmented, testCase)
        mouseClick(row.second)
        compare([row.first.checked, row.second.checked], [false, true])
        mouseClick(row.second)
        compare(row.second.checked, true)
    }

    function test_checkText_marksOnlyFullyChecked_andKeepsItsText_data() {
        return [ { tag: "unchecked", state: Qt.Unchecked, mark: false },
                 { tag: "partially", state: Qt.PartiallyChecked, mark: false },
                 { tag: "checked", state: Qt.Checked, mark: true } ]
    }

    function test_checkText_marksOnlyFullyChecked_andKeepsItsText(data) {
        const row = createTemporaryObject(checkText, testCase, { tristate: true })
        row.checkState = data.state
        const mark = findChild(row, "mark")
        compare(mark.visible, data.mark)
        compare([mark.x, mark.width, mark.height], [16, 12, 12])
        compare(row.contentItem.x, 36)
        compare(row.height, 30)
    }

    function test_checkText_hoverAndDisabledText() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const row = createTemporaryObject(checkText, testCase, { checked: true })
        verify(!Qt.colorEqual(look(row).fill, "#6B6B6B"), "no highlight while not hovered")
        mouseMove(row, 100, 15)
        tryCompare(row, "hovered", true)
        verify(Qt.colorEqual(look(row).fill, "#6B6B6B"))
        compare(row.contentItem.color, ui.contentTextColor)
        row.enabled = false
        compare(row.contentItem.color, ui.disabledTextColor)
        row.text = "A very long entry name that cannot fit in the row"
        verify(row.contentItem.contentWidth > row.contentItem.width)
        verify(row.contentItem.clip)
    }
}
