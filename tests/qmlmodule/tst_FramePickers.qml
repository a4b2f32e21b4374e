import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "ListBoxPick.js" as ListBoxPick
import "Frames.js" as Frames

// The frame field over a recording frame model, and the reference-frame
// selector over a real reference-frame model: what each choice writes, in
// which order, and how the selector's shape follows.
TestCase {
    id: testCase
    name: "FramePickers"
    width: 340
    height: 200
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: frameField
        SelectFrame { width: 320 }
    }
    Component {
        id: selector
        SelectReferenceFrame { width: 320 }
    }
    Component { id: referenceModel; SelectReferenceFrameModel {} }
    Component { id: exclusive; ButtonGroup {} }
    // A frame model that writes down every write of `active`.
    Component {
        id: frameModel
        QtObject {
            property string frameName: "Frame_1"
            property bool active: false
            property var writes: []
            onActiveChanged: writes = writes.concat([active])
        }
    }

    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function clickField(field) {
        mouseClick(part(field, "selectButton"))
    }
    function choose(control, text) {
        ListBoxPick.choose(testCase, part(control, "referenceFrameBox"), text)
    }

    function test_fieldFollowsActiveUntilAssigned() {
        const model = createTemporaryObject(frameModel, testCase)
        const field = createTemporaryObject(frameField, pane, { model: model })
        compare(part(field, "frameInput").text, "Frame_1")
        compare(field.height, ui.paneSingleLineControlHeight)
        model.active = true
        compare(field.checked, true, "follows the model")
        model.active = false
        compare(field.checked, false)

        geometryToolsModel.selectMode = GeometrySelect.Part
        clickField(field)
        compare(model.active, true)
        compare(geometryToolsModel.selectMode, GeometrySelect.Data)
        // Assigned by the click: a later change of the model no longer shows.
        model.active = false
        compare(field.checked, true)
        // Each change is still written; unchecking keeps the select mode.
        model.writes = []
        field.checked = false
        field.checked = true
        geometryToolsModel.selectMode = GeometrySelect.Body
        field.checked = false
        compare(model.writes, [true, false])
        compare(geometryToolsModel.selectMode, GeometrySelect.Body)
        model.frameName = "Frame_2"
        compare(part(field, "frameInput").text, "Frame_2")

        // A caller's assignment ends the binding too.
        const other = createTemporaryObject(frameModel, testCase)
        const assigned = createTemporaryObject(frameField, pane, { model: other })
        assigned.checked = true
        compare(other.active, true)
        other.active = false
        compare(assigned.checked, true)

        // Without a model the field still sets the select mode.
        const bare = createTemporaryObject(frameField, pane)
        geometryToolsModel.selectMode = GeometrySelect.Part
        clickField(bare)
        compare(bare.checked, true)
        compare(geometryToolsModel.selectMode, GeometrySelect.Data)
        compare(part(bare, "frameInput").text, "")
    }

    function test_twoFieldsInOneGroup() {
        const group = createTemporaryObject(exclusive, testCase)
        const a = createTemporaryObject(frameModel, testCase, { frameName: "A" })
        const b = createTemporaryObject(frameModel, testCase, { frameName: "B" })
        const first = createTemporaryObject(frameField, pane, { model: a, group: group })
        const second = createTemporaryObject(frameField, pane, { model: b, group: group, y: 40 })
        clickField(first)
        clickField(second)
        compare(a.writes, [true, false])
        compare(b.writes, [true])
        compare(first.checked, false)
        compare(part(first, "frameInput").text, "A", "each keeps its frame")
    }

    function test_selectFrameWritesUserThenChecksTheField() {
        const model = createTemporaryObject(referenceModel, testCase)
        const control = createTemporaryObject(selector, pane, { referenceFrameModel: model })
        const field = part(control, "selectFrame")
        const collapsed = control.height
        compare(field.visible, false)
        compare(control.referenceFrame, SelectReferenceFrameModel.World)

        // When the model announces User, the frame model is not active yet.
        const seen = []
        model.referenceFrameChanged.connect(() => seen.push([model.referenceFrame, model.selectFrameModel.active]))
        geometryToolsModel.selectMode = GeometrySelect.Part
        choose(control, "Select Frame")
        compare(seen, [[SelectReferenceFrameModel.User, false]])
        compare(control.checked, true)
        compare(model.selectFrameModel.active, true)
        compare(geometryToolsModel.selectMode, 8)
        compare(control.referenceFrame, SelectReferenceFrameModel.User)
        verify(field.visible)
        compare(part(field, "frameInput").text, "Click here to select frame (Current: World)")
        compare(control.height, collapsed + ui.paneSingleLineControlHeight + ui.paneUnderControlMargin)
        Frames.drawn(testCase, pane).save(screenshots.path("SelectReferenceFrame-select-frame"))

        // A caller unchecking the field turns the frame model off, nothing else.
        control.checked = false
        compare(model.selectFrameModel.active, false)
        compare(model.referenceFrame, SelectReferenceFrameModel.User)
        compare(part(control, "referenceFrameBox").currentIndex, 3)
        compare(seen.length, 1)

        // Parent hides the field: one row and one gap less.
        control.checked = true
        choose(control, "Parent")
        compare(model.referenceFrame, SelectReferenceFrameModel.Parent)
        compare(control.checked, false)
        compare(model.selectFrameModel.active, false)
        compare(field.visible, false)
        compare(control.height, collapsed)
        compare(geometryToolsModel.selectMode, GeometrySelect.Data, "the select mode stays")
    }

    function test_choosingTheModelsFrameWritesNothing() {
        const model = createTemporaryObject(referenceModel, testCase)
        model.referenceFrame = SelectReferenceFrameModel.User
        const control = createTemporaryObject(selector, pane, { referenceFrameModel: model })
        compare(part(control, "referenceFrameBox").currentIndex, 0, "the list starts on World")
        compare(part(control, "selectFrame").visible, false)
        let writes = 0
        model.referenceFrameChanged.connect(() => ++writes)
        choose(control, "Select Frame")
        compare(writes, 0)
        verify(part(control, "selectFrame").visible)
        compare(control.checked, false, "the field shows but does not pick")
        compare(model.selectFrameModel.active, false)
        choose(control, "World")
        compare(writes, 1)
        compare(model.referenceFrame, SelectReferenceFrameModel.World)
    }
}
