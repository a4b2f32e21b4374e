import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The zone, speed and motion-type pickers over a task's data: which entry
// they show for an id, what they hand back, and that the shown entry keeps
// matching the id when the list is rebuilt.
TestCase {
    id: testCase
    name: "InstructionItems"
    width: 700
    height: 420
    visible: true
    when: windowShown

    property var task: null

    Rectangle {
        id: sheet
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component { id: zoneItem; ZonedataItem { x: 20; y: 20; width: 200 } }
    Component { id: speedItem; SpeeddataItem { x: 240; y: 20; width: 200 } }
    Component { id: motionItem; MotionTypeItem { x: 460; y: 20; width: 200 } }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        task = tasks.build()
        mouseMove(sheet, sheet.width - 2, sheet.height - 2)
    }

    function entry(list, name) {
        return list.find(function(e) { return e.name === name })
    }

    function listOf(item) { return item.children[1] }

    // The pickers of zones and speeds, with the id property each takes.
    readonly property var pickers: [
        { tag: "zone", component: zoneItem, idProperty: "zoneId", list: "zones", known: "z10" },
        { tag: "speed", component: speedItem, idProperty: "speedId", list: "speeds", known: "v100" }
    ]

    function test_shownEntryForAnId_data() {
        const rows = []
        for (const picker of pickers) {
            rows.push({ tag: picker.tag + ", id 0", picker: picker, task: true, id: function() { return 0 }, text: "Not Consistent" })
            rows.push({ tag: picker.tag + ", a listed id", picker: picker, task: true,
                        id: function() { return entry(task[picker.list], picker.known).id }, text: picker.known })
            rows.push({ tag: picker.tag + ", an unlisted id", picker: picker, task: true,
                        id: function() { return task.taskId }, text: "Not Consistent" })
            rows.push({ tag: picker.tag + ", task 0", picker: picker, task: false,
                        id: function() { return entry(task[picker.list], picker.known).id }, text: "Not Consistent" })
        }
        return rows
    }

    function test_shownEntryForAnId(data) {
        const id = data.id()
        const properties = { taskId: data.task ? task.taskId : 0 }
        properties[data.picker.idProperty] = id
        const item = createTemporaryObject(data.picker.component, sheet, properties)
        const list = listOf(item)
        compare(list.displayText, data.text)
        compare(list.contentItem.text, data.text)
        if (data.text === "Not Consistent") {
            compare(item.currentIndex, -1)
            compare(item.currentValue, undefined)
        } else {
            const rows = task[data.picker.list]
            compare(item.currentIndex, rows.indexOf(entry(rows, data.picker.known)))
            compare(item.currentValue, id)
        }
        compare(list.count, data.task ? task[data.picker.list].length : 0)
    }

    function test_pickersFrame() {
        const zone = createTemporaryObject(zoneItem, sheet, { taskId: task.taskId })
        const speed = createTemporaryObject(speedItem, sheet, { taskId: task.taskId })
        const motion = createTemporaryObject(motionItem, sheet)
        compare(zone.children[0].text, "Zone")
        compare(speed.title, "Speed")
        compare(motion.title, "Motion Type")
        for (const item of [zone, speed, motion]) {
            compare(listOf(item).width, 200)
            compare(listOf(item).y, item.children[0].height + 4)
            compare(item.height, item.children[0].height + 4 + ui.paneSingleLineControlHeight)
        }
        compare(listOf(zone).maxVisibleItems, 4)
        compare(listOf(speed).maxVisibleItems, 10)
        speed.title = "Initial Speed"
        compare(speed.children[0].text, "Initial Speed")
        compare(speed.height, speed.children[0].height + 4 + ui.paneSingleLineControlHeight)

        // More than four zones open a list four rows high that scrolls.
        verify(task.zones.length > 4)
        mouseClick(listOf(zone))
        tryCompare(listOf(zone).popup, "opened", true)
        compare(listOf(zone).popup.height, 4 * ui.paneSingleLineControlHeight)
        listOf(zone).popup.close()
    }

    // The values an item hands out while something happens.
    function valuesDuring(item, action) {
        const values = []
        const record = function() { values.push(item.currentValue) }
        item.currentValueChanged.connect(record)
        action()
        item.currentValueChanged.disconnect(record)
        return values
    }

    function test_rebuiltList_keepsShowingTheId_data() {
        return [
            { tag: "zone, the same task written again", picker: pickers[0],
              rebuild: function(item) { item.taskId = task.taskId } },
            { tag: "speed, a speed of the task removed", picker: pickers[1],
              rebuild: function(item) { } }
        ]
    }

    function test_rebuiltList_keepsShowingTheId(data) {
        const rows = task[data.picker.list]
        const shown = rows[4]
        const properties = { taskId: task.taskId }
        properties[data.picker.idProperty] = shown.id
        const item = createTemporaryObject(data.picker.component, sheet, properties)
        compare(item.currentIndex, 4)
        const values = valuesDuring(item, function() {
            tasks.removeItem(rows[0].id)
            data.rebuild(item)
        })
        compare(listOf(item).count, rows.length - 1)
        compare(item.currentIndex, 3)
        compare(listOf(item).displayText, shown.name)
        compare(item.currentValue, shown.id)
        // A caller writing every new value back never got another item's id.
        for (const value of values)
            compare(value, shown.id)
    }

    function test_userPick_isHandedBack_andStaysWhenTheIdComesBack() {
        const item = createTemporaryObject(zoneItem, sheet, { taskId: task.taskId })
        // The pane model's value, bound as a caller binds it.
        const pane = createTemporaryQmlObject("import QtQml; QtObject { property int zone: 0 }", testCase)
        item.zoneId = Qt.binding(function() { return pane.zone })
        item.currentValueChanged.connect(function() {
            if (item.currentValue !== undefined && item.currentValue !== 0)
                pane.zone = item.currentValue
        })
        compare(listOf(item).displayText, "Not Consistent")
        const list = listOf(item)
        mouseClick(list)
        tryCompare(list.popup, "opened", true)
        const fine = entry(task.zones, "fine")
        const row = list.popup.contentItem.itemAtIndex(task.zones.indexOf(fine))
        mouseClick(row)
        tryCompare(list.popup, "visible", false)
        compare(pane.zone, fine.id)
        compare(item.currentIndex, task.zones.indexOf(fine))
        compare(list.displayText, "fine")
    }

    function test_motionTypes_offeredAndShown_data() {
        return [
            { tag: "all, MoveL", allowed: [], motionType: 32, rows: ["MoveC", "MoveAbsJ", "MoveJ", "MoveL"], text: "MoveL" },
            { tag: "two, MoveJ", allowed: [34, 32], motionType: 34, rows: ["MoveJ", "MoveL"], text: "MoveJ" },
            { tag: "two, MoveC not offered", allowed: [34, 32], motionType: 33, rows: ["MoveJ", "MoveL"], text: "Not Consistent" },
            { tag: "action is no motion", allowed: [], motionType: 36, rows: ["MoveC", "MoveAbsJ", "MoveJ", "MoveL"], text: "Not Consistent" }
        ]
    }

    function test_motionTypes_offeredAndShown(data) {
        const item = createTemporaryObject(motionItem, sheet, { allowedMotionTypes: data.allowed, motionType: data.motionType })
        const list = listOf(item)
        const rows = []
        for (let i = 0; i < list.count; ++i)
            rows.push(list.textAt(i))
        compare(rows, data.rows)
        compare(list.displayText, data.text)
        compare(item.currentValue, data.text === "Not Consistent" ? undefined : data.motionType)
    }

    function test_motionType_followsItsTypeWhenTheOfferChanges() {
        const item = createTemporaryObject(motionItem, sheet, { motionType: 34 })
        compare(item.currentValue, 34)
        const values = valuesDuring(item, function() { item.allowedMotionTypes = [32, 34] })
        compare(item.currentValue, 34)
        compare(listOf(item).displayText, "MoveJ")
        for (const value of values)
            compare(value, 34)
        item.allowedMotionTypes = [32]
        compare(listOf(item).displayText, "Not Consistent")
        item.motionType = 32
        compare(listOf(item).displayText, "MoveL")
        compare(item.currentValue, 32)
    }

    function test_screenshot_pickers() {
        createTemporaryObject(zoneItem, sheet, { taskId: task.taskId, zoneId: entry(task.zones, "z10").id })
        const speed = createTemporaryObject(speedItem, sheet, { taskId: task.taskId, speedId: 0 })
        createTemporaryObject(motionItem, sheet, { motionType: 32 })
        compare(listOf(speed).displayText, "Not Consistent")
        const open = createTemporaryObject(zoneItem, sheet, { y: 100, taskId: task.taskId, zoneId: entry(task.zones, "z20").id })
        mouseClick(listOf(open))
        tryCompare(listOf(open).popup, "opened", true)
        Frames.drawn(testCase, sheet).save(screenshots.path("instruction-items"))
        listOf(open).popup.close()
    }
}
