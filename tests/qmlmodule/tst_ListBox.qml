import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The panes' list box: its text colours by state, the current and
// highlighted entries, icons, the description tip, and the entries the UI
// automation finds by the id listBox_Item.
TestCase {
    id: testCase
    name: "ListBox"
    width: 480
    height: 420
    visible: true
    when: windowShown

    readonly property var robotModels: ["Arm 4-0.6", "Arm 6-1.4", "Arm 12-1.8", "Arm 40-2.5", "Arm 120-2.9"]

    Rectangle { anchors.fill: parent; color: ui.paneBgColor }

    Component { id: listBox; ListBox { x: 20; y: 20; width: 200 } }

    function init() { mouseMove(testCase, testCase.width - 1, testCase.height - 1) }

    // The entry text items of an open list, as the automation
    // sees them: the visible items named listBox_Item.
    function entryTexts(control) {
        const found = []
        const rows = control.popup.contentItem.contentItem.children
        for (let i = 0; i < rows.length; ++i) {
            const item = findChild(rows[i], "listBox_Item")
            if (item && item.visible)
                found.push(item)
        }
        return found
    }

    function open(control) {
        mouseClick(control)
        tryCompare(control.popup, "opened", true)
        // The list lays its entries out after it opens.
        tryVerify(function() { return entryTexts(control).length === Math.min(control.count, control.maxVisibleItems) })
    }

    function test_automationFindsAndClicksAnEntryByItsText() {
        const control = createTemporaryObject(listBox, testCase, { objectName: "robotModelList", model: robotModels })
        compare(entryTexts(control).length, 0, "no entry items while the list is closed")
        open(control)
        const wanted = entryTexts(control).find(function(item) { return item.text === "Arm 12-1.8" })
        verify(wanted, "the entry of the model name")
        mouseClick(wanted)
        tryCompare(control.popup, "visible", false)
        compare(control.currentIndex, 2)
        compare(control.currentText, "Arm 12-1.8")
        compare(entryTexts(control).length, 0, "closing releases the entries")
    }

    function test_boxTextColourAndArrow_data() {
        return [
            { tag: "enabled", enabled: true, showOnly: false, colour: ui.contentTextColor, arrow: true },
            { tag: "disabled", enabled: false, showOnly: false, colour: "#676767", arrow: false },
            { tag: "show-only", enabled: true, showOnly: true, colour: "#CCCCCC", arrow: true },
            { tag: "show-only disabled", enabled: false, showOnly: true, colour: "#CCCCCC", arrow: false }
        ]
    }

    function test_boxTextColourAndArrow(data) {
        const control = createTemporaryObject(listBox, testCase,
            { model: robotModels, currentIndex: 1, enabled: data.enabled, showOnly: data.showOnly })
        verify(Qt.colorEqual(control.contentItem.color, data.colour), String(control.contentItem.color))
        compare(control.indicator.visible, data.arrow)
        compare(control.popup.enabled, !data.showOnly)
    }

    function test_showOnly_entriesTakeNoInput() {
        const control = createTemporaryObject(listBox, testCase, { model: robotModels, currentIndex: 0, showOnly: true })
        open(control)
        mouseClick(entryTexts(control).find(function(item) { return item.text === robotModels[3] }))
        compare(control.currentIndex, 0)
        verify(control.popup.visible, "the click did not choose and close")
        control.popup.close()
    }

    function test_currentEntryIsOrangeOnlyWhileThereIsOne() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const control = createTemporaryObject(listBox, testCase, { model: robotModels, currentIndex: 1 })
        open(control)
        const entry = function(i) { return entryTexts(control).find(function(item) { return item.text === robotModels[i] }) }
        compare(entryTexts(control).length, robotModels.length)
        for (let i = 0; i < robotModels.length; ++i)
            verify(Qt.colorEqual(entry(i).color, i === 1 ? "#EF7E19" : ui.contentTextColor), "entry " + i)
        // The highlighted entry is marked by its background only.
        mouseMove(entry(3), 5, entry(3).height / 2)
        tryCompare(control, "highlightedIndex", 3)
        const highlighted = entry(3).parent.parent
        verify(highlighted.highlighted)
        verify(Qt.colorEqual(highlighted.background.color, "#6B6B6B"))
        verify(Qt.colorEqual(entry(0).parent.parent.background.color, ui.paneControlColor))
        verify(Qt.colorEqual(entry(3).color, ui.contentTextColor))
        mouseMove(entry(1), 5, entry(1).height / 2)
        tryCompare(control, "highlightedIndex", 1)
        verify(Qt.colorEqual(entry(1).color, "#EF7E19"), "current and highlighted stays orange")
        control.currentIndex = -1
        for (const item of entryTexts(control))
            verify(Qt.colorEqual(item.color, ui.contentTextColor), item.text)
        control.popup.close()
    }

    function test_entryIcons_data() {
        return [
            { tag: "with icons", hasIcon: true, source: "qrc:/images/joint.svg", visible: true },
            { tag: "without icons", hasIcon: false, source: "qrc:/images/null_img.svg", visible: false }
        ]
    }

    function test_entryIcons(data) {
        const control = createTemporaryObject(listBox, testCase,
            { model: [{ name: "Joint 1", typename: "joint" }], textRole: "name", hasIcon: data.hasIcon })
        open(control)
        const text = entryTexts(control)[0]
        const icon = findChild(text.parent, "entryIcon")
        compare(String(icon.source), data.source)
        compare(icon.visible, data.visible)
        compare([icon.width, icon.height, icon.sourceSize.width, icon.sourceSize.height], [12, 12, 12, 12])
        compare(text.text, "Joint 1")
        compare(text.x, (data.hasIcon ? 12 : 0) + ui.paneBehindImageSpacing)
        control.popup.close()
    }

    // Entry texts come from station data: markup shows as typed.
    function test_textsArePlain() {
        const control = createTemporaryObject(listBox, testCase, { model: ["<b>Tool</b>"], currentIndex: 0 })
        compare(control.contentItem.textFormat, Text.PlainText)
        open(control)
        const text = entryTexts(control)[0]
        compare(text.textFormat, Text.PlainText)
        compare(text.text, "<b>Tool</b>")
        control.popup.close()
    }

    function test_descriptionTip_data() {
        const described = [{ name: "Frame", desc: "The work-object frame" }, { name: "Tool", desc: "The tool frame" }]
        return [
            { tag: "shown", model: described, showTip: true, role: "desc", visible: true, text: "The tool frame" },
            { tag: "no role", model: described, showTip: true, role: "", visible: false, text: "" },
            { tag: "tip off", model: described, showTip: false, role: "desc", visible: false, text: "The tool frame" },
            { tag: "strings have no field", model: ["Frame", "Tool"], showTip: true, role: "desc", visible: true, text: "" }
        ]
    }

    function test_descriptionTip(data) {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const control = createTemporaryObject(listBox, testCase,
            { model: data.model, textRole: Array.isArray(data.model) && typeof data.model[0] === "object" ? "name" : "",
              currentIndex: 1, showTip: data.showTip, descriptionRole: data.role })
        const tip = findChild(control, "descriptionTip")
        compare(tip.visible, false, "not while the pointer is away")
        mouseMove(control, 30, control.height / 2)
        tryCompare(control, "hovered", true)
        compare(tip.visible, data.visible)
        compare(tip.text, data.text)
        compare(tip.contentItem.textFormat, Text.PlainText)
        if (data.visible)
            compare([tip.x, tip.y], [1, control.height + 2])
        if (data.tag === "shown") {
            tryCompare(tip, "opened", true)
            Frames.drawn(testCase, testCase).save(screenshots.path("listbox-tip"))
        }
        control.currentIndex = -1
        compare(tip.text, "", "nothing current, nothing described")
    }

    function test_boxFillAndBorder() {
        const control = createTemporaryObject(listBox, testCase, { model: robotModels })
        compare(control.height, ui.paneSingleLineControlHeight)
        verify(Qt.colorEqual(control.background.color, ui.paneControlColor))
        compare(control.background.border.width, 1)
        control.borderEnable = false
        compare(control.background.border.width, 0)
        control.bgColor = "#3B3B3B"
        verify(Qt.colorEqual(control.background.color, "#3B3B3B"))
        control.popup.open()
        tryCompare(control, "down", true)
        verify(Qt.colorEqual(control.background.color, "#303030"), "down")
        control.popup.close()
    }

    // An open list of 11 with the third entry current and the fifth
    // highlighted, saved as "listbox-open"; its shadow darkens the page
    // below and right of the popup.
    function test_screenshotOfAnOpenList() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const names = []
        for (let i = 0; i < 11; ++i)
            names.push("Work object " + (i + 1))
        const control = createTemporaryObject(listBox, testCase, { model: names, currentIndex: 2 })
        open(control)
        const fifth = entryTexts(control).find(function(item) { return item.text === "Work object 5" })
        mouseMove(fifth, 20, fifth.height / 2)
        tryCompare(control, "highlightedIndex", 4)
        const image = Frames.drawn(testCase, testCase)
        image.save(screenshots.path("listbox-open"))
        const popup = control.popup
        const left = control.x, top = control.y + popup.y
        const right = left + popup.width, bottom = top + popup.height
        const page = image.pixel(testCase.width - 5, testCase.height - 5)
        const below = image.pixel(left + popup.width / 2, bottom + 2)
        const beside = image.pixel(right + 1, top + popup.height / 2)
        verify(luma(below) < luma(page) - 2, "shadow below " + below + " page " + page)
        verify(luma(beside) < luma(page) - 1, "shadow right " + beside + " page " + page)
        popup.close()
    }

    function luma(c) { return 255 * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) }
}
