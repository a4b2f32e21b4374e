import QtQuick
import QtTest
import vantrel
import "ListBoxPick.js" as ListBoxPick
import "Frames.js" as Frames

// The task selector over a station of real tasks and a pane model that
// counts its writes: the list and the model's `taskId` stay equal, and only
// the user's pick or an empty id is written.
TestCase {
    id: testCase
    name: "TaskSelection"
    width: 340
    height: 260
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: selector
        TaskSelection { width: 320 }
    }
    Component {
        id: paneModel
        QtObject {
            property int taskId: 0
            property var writes: []
            property bool settingFromTest: false
            // What the selector writes, as opposed to what the test sets.
            function record(id) { writes = writes.concat([id]) }
        }
    }

    property var ids: []

    function init() {
        ids = tasks.buildStation(["R1", "R2", "R3"])
    }

    // A pane model whose taskId setter is watched through its own change.
    function makeModel(taskId) {
        const model = createTemporaryObject(paneModel, testCase, { taskId: taskId })
        model.taskIdChanged.connect(() => { if (!model.settingFromTest) model.record(model.taskId) })
        return model
    }
    function setFromTest(model, id) {
        model.settingFromTest = true
        model.taskId = id
        model.settingFromTest = false
    }
    function make(model) {
        return createTemporaryObject(selector, pane, { parentModel: model })
    }
    function list(control) {
        const found = findChild(control, "taskList")
        verify(found)
        return found
    }
    function pick(control, name) {
        ListBoxPick.choose(testCase, list(control), name)
    }

    function test_emptyIdTakesTheFirstTaskOnce() {
        const model = makeModel(0)
        const control = make(model)
        compare(list(control).currentIndex, 0)
        compare(list(control).displayText, "R1_Task")
        compare(model.taskId, ids[0])
        compare(model.writes, [ids[0]], "one write")
    }

    function test_noTasksWritesNothing() {
        tasks.buildStation([])
        const model = makeModel(0)
        const control = make(model)
        compare(list(control).count, 0)
        compare(list(control).currentIndex, -1)
        compare(model.taskId, 0)
        compare(model.writes, [])
        // The first task the station gets fills the empty id.
        const added = tasks.addTask("R9")
        tryCompare(model, "taskId", added)
        compare(list(control).currentIndex, 0)
        compare(model.writes, [added])
    }

    function test_bothDirections() {
        const model = makeModel(ids[1])
        const control = make(model)
        compare(list(control).currentIndex, 1)
        compare(model.writes, [], "a listed id is shown, not written")

        // The user's pick is written, once.
        pick(control, "R3_Task")
        compare(model.taskId, ids[2])
        compare(model.writes, [ids[2]])
        compare(list(control).currentIndex, 2)

        // The pane's model moves the list without a write back.
        setFromTest(model, ids[0])
        compare(list(control).currentIndex, 0)
        compare(list(control).displayText, "R1_Task")
        compare(model.writes, [ids[2]])

        // Picking the current task again writes nothing.
        pick(control, "R1_Task")
        compare(model.writes, [ids[2]])

        // The open list shows the station's three tasks, the current one marked.
        const box = list(control)
        mouseClick(box)
        tryCompare(box.popup, "opened", true)
        Frames.drawn(testCase, pane).save(screenshots.path("TaskSelection-three-tasks"))
        keyClick(Qt.Key_Escape)
        tryCompare(box.popup, "visible", false)
    }

    function test_unlistedIdShowsNoRowAndWritesNothing() {
        const model = makeModel(ids[2] + 100000)
        const control = make(model)
        compare(list(control).currentIndex, -1)
        compare(list(control).displayText, "")
        compare(model.writes, [])
        // A listed id again shows its row.
        setFromTest(model, ids[1])
        compare(list(control).currentIndex, 1)
        compare(model.writes, [])
    }

    function test_rowsChangingBeforeTheCurrentKeepTheTask() {
        const early = tasks.reserveId()
        ids = tasks.buildStation(["R1", "R2", "R3"])
        verify(early < ids[0])
        const model = makeModel(ids[1])
        const control = make(model)
        compare(list(control).currentIndex, 1)

        // A task sorted in before the current row.
        tasks.addTask("R0", early)
        tryCompare(list(control), "currentIndex", 2)
        compare(list(control).displayText, "R2_Task")
        compare(model.taskId, ids[1])

        // A task removed before the current row.
        tasks.removeTask(ids[0])
        tryCompare(list(control), "currentIndex", 1)
        compare(list(control).displayText, "R2_Task")

        // The current task removed: no row, and the pane's id stays.
        tasks.removeTask(ids[1])
        tryCompare(list(control), "currentIndex", -1)
        compare(model.taskId, ids[1])
        compare(model.writes, [])
    }

    function test_lookAndSwitchingModels() {
        const first = makeModel(ids[2])
        const control = make(first)
        compare(control.title, "Task")
        const caption = findChild(control, "taskCaption")
        compare(caption.text, "Task")
        verify(list(control).y > caption.y)
        // Another pane model shows its own task.
        const second = makeModel(ids[0])
        control.parentModel = second
        compare(list(control).currentIndex, 0)
        compare(first.taskId, ids[2])
        compare(second.writes, [])
    }
}
