// Opens a ListBox as a user does and clicks its entry showing `text`; `tc`
// is the calling TestCase, whose mouse and wait functions it uses.
function choose(tc, box, text) {
    tc.mouseClick(box)
    tc.tryCompare(box.popup, "opened", true)
    let entry = null
    tc.tryVerify(() => {
        const rows = box.popup.contentItem.contentItem.children
        for (let i = 0; i < rows.length; ++i) {
            const item = tc.findChild(rows[i], "listBox_Item")
            if (item && item.visible && item.text === text)
                entry = item
        }
        return entry !== null
    }, 15000, "entry " + text) // the list's rows come late on a loaded machine
    tc.mouseClick(entry)
    tc.tryCompare(box.popup, "visible", false)
}
