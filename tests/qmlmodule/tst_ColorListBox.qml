import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The colour list box: the swatch by index (wrapping past the end), the
// arrow in every state and the highlighted entry's background.
TestCase {
    id: testCase
    name: "ColorListBox"
    width: 320
    height: 340
    visible: true
    when: windowShown

    readonly property var colours: ["#E53935", "#FB8C00", "#FDD835", "#43A047", "#00ACC1", "#1E88E5", "#8E24AA", "#6D4C41"]

    Rectangle { anchors.fill: parent; color: ui.paneBgColor }

    Component { id: colorListBox; ColorListBox { x: 20; y: 20; width: 160 } }

    function init() { mouseMove(testCase, testCase.width - 1, testCase.height - 1) }

    function test_swatchByIndex_data() {
        return [
            { tag: "none current", index: -1, colour: ui.paneControlColor },
            { tag: "inside", index: 3, colour: "#43A047" },
            { tag: "wraps once", index: 8, colour: "#E53935" },
            { tag: "13 of 8", index: 13, colour: "#1E88E5" }
        ]
    }

    function test_swatchByIndex(data) {
        const control = createTemporaryObject(colorListBox, testCase, { model: colours, currentIndex: data.index })
        verify(Qt.colorEqual(control.getColor(data.index), data.colour), String(control.getColor(data.index)))
        verify(Qt.colorEqual(control.contentColor, data.colour), String(control.contentColor))
        verify(Qt.colorEqual(findChild(control, "swatch").color, data.colour))
    }

    function test_noCurrentColourFollowsBgColour() {
        const control = createTemporaryObject(colorListBox, testCase, { model: colours, currentIndex: -1 })
        control.bgColor = "#3B3B3B"
        verify(Qt.colorEqual(control.contentColor, "#3B3B3B"))
        verify(Qt.colorEqual(control.background.color, "#3B3B3B"))
        const empty = createTemporaryObject(colorListBox, testCase, { currentIndex: 0, bgColor: "#123456" })
        verify(Qt.colorEqual(empty.contentColor, "#123456"), "an empty list has nothing to wrap onto")
    }

    function test_arrowStaysWhileDisabled() {
        const control = createTemporaryObject(colorListBox, testCase, { model: colours, enabled: false })
        verify(control.indicator.visible)
        compare(String(control.indicator.source), "qrc:/images/extension.svg")
    }

    function test_onlyTheHighlightedEntryTakesTheHoverColour() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const control = createTemporaryObject(colorListBox, testCase, { model: colours, currentIndex: 1 })
        mouseClick(control)
        tryCompare(control.popup, "opened", true)
        tryCompare(control.popup, "height", colours.length * ui.paneSingleLineControlHeight + 2)
        Frames.drawn(testCase, control.popup.contentItem)
        verify(Qt.colorEqual(control.background.color, ui.bgColor), "down")
        const list = control.popup.contentItem
        // A pointer that enters the list moves more than once: a single move can reach the list before its
        // rows take hover events under load.
        for (let step = 0; step < 10 && control.highlightedIndex !== 4; ++step) {
            mouseMove(list, 40 + step, 4.5 * ui.paneSingleLineControlHeight)
            wait(50)
        }
        tryCompare(control, "highlightedIndex", 4)
        const rows = list.contentItem.children
        let seen = 0
        for (let i = 0; i < rows.length; ++i) {
            const background = findChild(rows[i], "entryBackground") || rows[i].background
            if (!background || rows[i].highlighted === undefined)
                continue
            ++seen
            const entrySwatch = findChild(rows[i], "entrySwatch")
            const highlighted = Qt.colorEqual(entrySwatch.color, colours[4])
            verify(Qt.colorEqual(rows[i].background.color, highlighted ? ui.popupPaneHoverColor : ui.popupPaneBgColor),
                   "entry of " + entrySwatch.color)
        }
        compare(seen, colours.length)
        // The hover was drawn while the pointer moved.
        Frames.drawn(testCase, testCase).save(screenshots.path("colorlistbox-open"))
        mouseClick(list, 40, 4.5 * ui.paneSingleLineControlHeight)
        tryCompare(control.popup, "visible", false)
        compare(control.currentIndex, 4)
        verify(Qt.colorEqual(control.contentColor, colours[4]))
    }
}
