import QtQuick
import QtQuick.Controls
import QtTest
import vantrel

// How high the three list boxes open: all rows plus the 2-pixel padding up
// to the row limit, then exactly the limit, and the list scrolls.
TestCase {
    id: testCase
    name: "ListPopupHeights"
    width: 400
    height: 500
    visible: true
    when: windowShown

    Component { id: listBox; ListBox { width: 200 } }
    Component { id: colorListBox; ColorListBox { width: 200 } }
    Component { id: toolBarListBox; ToolBarListBox { width: 240 } }

    function entries(kind, n) {
        const list = []
        for (let i = 0; i < n; ++i)
            list.push(kind === "color" ? Qt.hsla(i / 12, 0.6, 0.5, 1) : "Entry " + i)
        return list
    }

    function test_heights_data() {
        const row = ui.paneSingleLineControlHeight
        return [
            { tag: "list 9", component: listBox, kind: "text", n: 9, height: 9 * row + 2, scrolls: false },
            { tag: "list 10", component: listBox, kind: "text", n: 10, height: 10 * row, scrolls: true },
            { tag: "list 11", component: listBox, kind: "text", n: 11, height: 10 * row, scrolls: true },
            { tag: "list max 4, 3 entries", component: listBox, kind: "text", n: 3, max: 4, height: 3 * row + 2, scrolls: false },
            { tag: "list max 4, 5 entries", component: listBox, kind: "text", n: 5, max: 4, height: 4 * row, scrolls: true },
            { tag: "colour 9", component: colorListBox, kind: "color", n: 9, height: 9 * row + 2, scrolls: false },
            { tag: "colour 10", component: colorListBox, kind: "color", n: 10, height: 10 * row, scrolls: true },
            { tag: "colour 11", component: colorListBox, kind: "color", n: 11, height: 10 * row, scrolls: true },
            { tag: "tool bar empty", component: toolBarListBox, kind: "text", n: 0, height: 2, scrolls: false },
            { tag: "tool bar 3", component: toolBarListBox, kind: "text", n: 3, height: 3 * row + 2, scrolls: false },
            { tag: "tool bar 10", component: toolBarListBox, kind: "text", n: 10, height: 10 * row, scrolls: true },
            { tag: "tool bar 14", component: toolBarListBox, kind: "text", n: 14, height: 10 * row, scrolls: true }
        ]
    }

    function test_heights(data) {
        const properties = { model: entries(data.kind, data.n) }
        if (data.max !== undefined)
            properties.maxVisibleItems = data.max
        const control = createTemporaryObject(data.component, testCase, properties)
        control.popup.open()
        tryCompare(control.popup, "opened", true)
        tryCompare(control.popup, "height", data.height)
        const list = control.popup.contentItem
        compare(list.count, data.n)
        compare(list.contentHeight > list.height, data.scrolls, "list scrolls")
        if (data.component === listBox) {
            const bar = list.ScrollBar.vertical
            compare(bar.policy, data.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff)
            compare(bar.visible, data.scrolls)
        }
    }

    // The list stops at its ends however far it is dragged.
    function test_listBoxCannotBeDraggedPastItsEnds() {
        const control = createTemporaryObject(listBox, testCase, { model: entries("text", 11) })
        control.popup.open()
        tryCompare(control.popup, "opened", true)
        const list = control.popup.contentItem
        compare(list.boundsBehavior, Flickable.StopAtBounds)
        mouseDrag(list, 50, 20, 0, 150)
        compare(list.contentY, list.originY, "no pull past the top")
        mouseDrag(list, 50, list.height - 20, 0, -200)
        tryVerify(function() { return !list.moving })
        verify(list.contentY <= list.originY + list.contentHeight - list.height, "no pull past the bottom " + list.contentY)
        verify(list.atYEnd, "dragged to the end")
    }
}
