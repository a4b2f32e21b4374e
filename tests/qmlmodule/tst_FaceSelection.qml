import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import moduletest
import "ListBoxPick.js" as ListBoxPick
import "Frames.js" as Frames

// The face panel over a model that records what it is told: the order of
// writes and calls per user action, the list's rows and heights, and its
// looks in its states.
TestCase {
    id: testCase
    name: "FaceSelection"
    width: 340
    height: 420
    visible: true
    when: windowShown

    // The pane's background, which the panels are drawn on.
    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: panel
        FaceSelection { width: 320 }
    }
    Component { id: recording; RecordingFaceModel {} }
    Component { id: exclusive; ButtonGroup {} }

    function make(props) {
        return createTemporaryObject(panel, pane, props || {})
    }
    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    // What the model was told since the last look, as one text.
    function takeCalls(model) {
        const calls = model.calls.join("; ")
        model.calls = []
        return calls
    }
    // Opens the mode list and chooses its row `index` as a user does.
    function chooseMode(control, index) {
        const list = part(control, "selectionModeList")
        ListBoxPick.choose(testCase, list, list.textAt(index))
        compare(list.currentIndex, index)
    }
    function grab(control, name) {
        Frames.drawn(testCase, pane).save(screenshots.path(name))
    }

    function test_modeChoiceWritesModeDirectionThenClears_data() {
        return [
            { tag: "adjacent", row: 1, calls: ["selectionMode=1", "extendDirection=2", "clear"], adjacent: true },
            { tag: "tangent", row: 2, calls: ["selectionMode=2", "extendDirection=4", "clear"], adjacent: false },
            { tag: "individually, already current", row: 0,
              calls: ["selectionMode=0", "extendDirection=4", "clear"], adjacent: false },
        ]
    }
    function test_modeChoiceWritesModeDirectionThenClears(data) {
        const model = createTemporaryObject(recording, testCase, { rows: ["P - Face(1)"] })
        const control = make({ model: model })
        chooseMode(control, data.row)
        compare(takeCalls(model), data.calls.join("; "))
        compare(model.faceCount, 0, "the list is emptied")
        compare(control.expandToAdjacent, data.adjacent)
        compare(part(control, "extensionDirRow").visible, data.adjacent)
    }

    function test_directionClicksWriteOnlyNewDirections() {
        const model = createTemporaryObject(recording, testCase)
        const control = make({ model: model })
        chooseMode(control, 1)
        takeCalls(model)
        tryVerify(() => part(control, "direction-V").width > 0 && part(control, "direction-V").x > 0)
        Frames.drawn(testCase, control)
        compare(part(control, "direction+U").checked, true)
        mouseClick(part(control, "direction-V"))
        compare(takeCalls(model), ["extendDirection=1", "clear"].join("; "))
        mouseClick(part(control, "direction-V"))
        compare(takeCalls(model), "", "the current direction again does nothing")
        compare(part(control, "direction-V").checked, true)
        compare(part(control, "direction+U").checked, false)
        // The buttons follow the model, also when it turns its direction itself.
        model.extendDirection = 3
        compare(part(control, "direction-U").checked, true)
        compare(part(control, "direction-V").checked, false)
        // Equal shares of the row right of the caption.
        const plus = part(control, "direction+U")
        const minus = part(control, "direction-V")
        compare(plus.width, minus.width)
    }

    function test_checkingWritesActiveThenSelectMode() {
        const model = createTemporaryObject(recording, testCase)
        const control = make({ model: model })
        geometryToolsModel.selectMode = GeometrySelect.Part
        const input = part(control, "faceSelection")
        mouseClick(part(input, "selectButton"))
        compare(takeCalls(model), ["active=true"].join("; "))
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
        geometryToolsModel.selectMode = GeometrySelect.Body
        mouseClick(part(input, "selectButton"))
        compare(takeCalls(model), ["active=false"].join("; "))
        compare(geometryToolsModel.selectMode, GeometrySelect.Body, "unchecking leaves the select mode")
        mouseClick(part(input, "clearButton"))
        compare(takeCalls(model), ["clear"].join("; "))

        // Without a model the select mode is still set.
        const bare = make()
        geometryToolsModel.selectMode = GeometrySelect.Part
        bare.checked = true
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
        compare(part(bare, "faceSelection").text, "")
        chooseMode(bare, 1)
        compare(bare.expandToAdjacent, true, "the panel's own row still follows the mode")
    }

    function test_orderOfActiveAndSelectMode() {
        // The select mode is written after the model has been switched on.
        const model = createTemporaryObject(recording, testCase)
        const control = make({ model: model })
        geometryToolsModel.selectMode = GeometrySelect.Part
        let seen = -1
        model.onChanged.connect(() => { seen = geometryToolsModel.selectMode })
        control.checked = true
        compare(seen, GeometrySelect.Part)
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
    }

    function test_singleSelectionReachesModelOnChange() {
        const model = createTemporaryObject(recording, testCase)
        const control = make({ singleSelection: true })
        control.model = model
        compare(takeCalls(model), "", "a value set before the model does not reach it")
        compare(part(control, "selectionModeList").count, 1)
        control.singleSelection = false
        compare(takeCalls(model), ["singleSelection=false"].join("; "))
        compare(part(control, "selectionModeList").count, 3)
        control.showSelectionModeControls = false
        compare(part(control, "modeCaption").text, "Select Face")
    }

    function test_rowRemoveAndBlankClicks() {
        const model = createTemporaryObject(recording, testCase, { rows: ["P - Face(1)", "P - Face(2)", "<b>P</b> - Face(3)"] })
        const control = make({ model: model })
        const list = part(control, "pickList")
        Frames.drawn(testCase, control)
        compare(part(control, "faceSelection").text, "3 Faces")
        compare(list.currentIndex, -1)
        const h = ui.paneSingleLineControlHeight
        mouseClick(list, 20, h * 1.5)
        compare(list.currentIndex, 1)
        compare(takeCalls(model), ["onItemSelected 1"].join("; "))
        Frames.drawn(testCase, control)
        const remove = part(list.currentItem, "removeBtn")
        verify(remove.visible)
        compare(remove.width, 15)
        compare(part(list.currentItem, "reverseBtn").visible, false)
        compare(part(list.itemAtIndex(0), "removeBtn").visible, false, "only the current row shows its remove button")
        mouseClick(remove)
        compare(takeCalls(model), ["removeFace 1"].join("; "))
        compare(list.currentIndex, -1)
        compare(part(control, "faceSelection").text, "2 Faces")
        // Below the last row.
        mouseClick(part(control, "facesListRec"), 20, h * 4)
        compare(takeCalls(model), ["clearSelection"].join("; "))
        compare(list.currentIndex, -1)
        // Names from the station are shown as they are.
        compare(part(list.itemAtIndex(1), "rowText").textFormat, Text.PlainText)
    }

    function test_listAreaHeightFollowsMode() {
        const model = createTemporaryObject(recording, testCase)
        const control = make({ model: model })
        const area = part(control, "facesListRec")
        const h = ui.paneSingleLineControlHeight
        compare(area.height, 5 * h)
        chooseMode(control, 1)
        tryCompare(area, "height", 4 * h - ui.paneUnderControlMargin)
        chooseMode(control, 2)
        tryCompare(area, "height", 5 * h)
        // Rows beyond the area scroll inside it.
        model.rows = ["1", "2", "3", "4", "5", "6", "7"]
        const list = part(control, "pickList")
        compare(list.height, area.height)
    }

    function test_sharedGroupActivatesOneModelAtATime() {
        const group = createTemporaryObject(exclusive, testCase)
        const first = createTemporaryObject(recording, testCase)
        const second = createTemporaryObject(recording, testCase)
        const a = make({ model: first, group: group })
        const b = make({ model: second, group: group, y: 200 })
        a.checked = true
        b.checked = true
        compare(first.active, false)
        compare(second.active, true)
        compare(takeCalls(first), ["active=true", "active=false"].join("; "))
    }

    function test_looks() {
        const model = createTemporaryObject(recording, testCase)
        const control = make({ model: model })
        Frames.drawn(testCase, control)
        const input = part(control, "faceSelection")
        compare(part(control, "selectionModeList").displayText, "Select Faces Individually")
        compare(input.text, "0 Faces")
        const face = part(input, "selectButton")
        compare(String(face.background.color), "#727272")
        grab(control, "FaceSelection-individual")
        chooseMode(control, 1)
        Frames.drawn(testCase, control)
        compare(String(part(control, "direction+U").contentItem.color), "#303030")
        grab(control, "FaceSelection-adjacent")
        mouseClick(face)
        Frames.drawn(testCase, control)
        compare(String(face.background.color), "#ab6528")
        compare(String(face.background.border.color), "#ef7e18")
        grab(control, "FaceSelection-checked")
    }
}
