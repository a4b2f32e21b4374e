import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import moduletest
import "ListBoxPick.js" as ListBoxPick
import "Frames.js" as Frames

// The edge and curve panels over models that record what they are told:
// what checking writes and in which order, the angle in radians, the hover
// arrows, the row buttons, and the curve panel's following of its model.
TestCase {
    id: testCase
    name: "EdgeCurveSelection"
    width: 340
    height: 560
    visible: true
    when: windowShown

    // The pane's background, which the panels are drawn on.
    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component { id: edgePanel; EdgeSelection { width: 320 } }
    Component { id: curvePanel; CurveSelection { width: 320 } }
    Component { id: facePanel; FaceSelection { width: 320 } }
    Component { id: faceRecording; RecordingFaceModel {} }
    Component { id: edgeRecording; RecordingEdgeModel {} }
    Component { id: curveRecording; RecordingCurveModel {} }
    Component { id: exclusive; ButtonGroup {} }
    Component {
        id: counter
        SignalSpy { signalName: "selectedEdgeChanged" }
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
    function grab(control, name) {
        Frames.drawn(testCase, pane).save(screenshots.path(name))
    }
    function chooseMode(control, index) {
        const list = part(control, "selectionModeList")
        ListBoxPick.choose(testCase, list, list.textAt(index))
        compare(list.currentIndex, index)
    }

    function test_edgeCheckingWritesActiveSelectModeThenDirection() {
        const model = createTemporaryObject(edgeRecording, testCase)
        const control = createTemporaryObject(edgePanel, pane, { model: model })
        takeCalls(model)
        geometryToolsModel.selectMode = GeometrySelect.Part
        let modeWhenShown = -1
        model.shownChanged.connect(() => { modeWhenShown = geometryToolsModel.selectMode })
        let modeWhenActive = -1
        model.onChanged.connect(() => { modeWhenActive = geometryToolsModel.selectMode })
        mouseClick(part(part(control, "edgeSelection"), "selectButton"))
        compare(takeCalls(model), ["active=true", "showDirection=true"].join("; "))
        compare(modeWhenActive, GeometrySelect.Part, "active first")
        compare(modeWhenShown, GeometrySelect.Edge, "the select mode before the direction")
        compare(part(control, "directionBox").checked, true, "the box follows the model")
        geometryToolsModel.selectMode = GeometrySelect.Body
        control.checked = false
        compare(takeCalls(model), ["active=false"].join("; "))
        compare(geometryToolsModel.selectMode, GeometrySelect.Body)
        compare(model.showDirection, true, "unchecking leaves the arrows")
        // The box writes the model and keeps showing it.
        mouseClick(part(control, "directionBox"))
        compare(takeCalls(model), ["showDirection=false"].join("; "))
        compare(part(control, "directionBox").checked, false)
    }

    function test_edgeModeAndAngle() {
        const model = createTemporaryObject(edgeRecording, testCase, { rows: ["B - Face(1) - Edge(2)"] })
        const control = createTemporaryObject(edgePanel, pane, { model: model })
        takeCalls(model)
        compare(part(control, "angleRow").visible, false)
        chooseMode(control, 1)
        compare(takeCalls(model), ["selectionMode=1"].join("; "), "the list is not emptied")
        compare(part(control, "angleRow").visible, true)
        const box = part(control, "angleBox")
        compare(box.value, 5)
        box.value = 90
        compare(model.tangentAngle, Math.PI / 2)
        box.value = 120
        compare(box.value, 90, "held to the range")
        box.value = 0
        compare(model.tangentAngle, 0)
        chooseMode(control, 0)
        compare(part(control, "angleRow").visible, false)
        compare(model.edgeCount, 1)
    }

    function test_edgeArrowModelNeedsModelCheckedAndHover_data() {
        return [
            { tag: "all three", model: true, checked: true, hover: true, enabled: true },
            { tag: "no model", model: false, checked: true, hover: true, enabled: false },
            { tag: "unchecked", model: true, checked: false, hover: true, enabled: false },
            { tag: "no hover arrow", model: true, checked: true, hover: false, enabled: false },
        ]
    }
    function test_edgeArrowModelNeedsModelCheckedAndHover(data) {
        const props = { showHoverArrow: data.hover }
        if (data.model)
            props.model = createTemporaryObject(edgeRecording, testCase)
        const control = createTemporaryObject(edgePanel, pane, props)
        geometryToolsModel.selectMode = GeometrySelect.Part
        control.checked = data.checked
        compare(control.arrowModel.enabled, data.enabled)
        if (data.checked)
            compare(geometryToolsModel.selectMode, GeometrySelect.Edge, "also without a model")
    }

    function test_edgeModelAssignedWhileCheckedStaysInactive() {
        const control = createTemporaryObject(edgePanel, pane, { checked: true })
        const model = createTemporaryObject(edgeRecording, testCase)
        control.model = model
        compare(takeCalls(model), [].join("; "))
        compare(model.active, false)
        control.checked = false
        control.checked = true
        compare(model.active, true)
    }

    function test_edgeRowsAndSelectedEdgeChanged() {
        const model = createTemporaryObject(edgeRecording, testCase, { rows: ["B - Edge(1)", "B - Edge(2)"] })
        const control = createTemporaryObject(edgePanel, pane, { model: model })
        const spy = createTemporaryObject(counter, testCase, { target: control })
        takeCalls(model)
        const list = part(control, "pickList")
        Frames.drawn(testCase, control)
        mouseClick(list, 20, ui.paneSingleLineControlHeight / 2)
        compare(list.currentIndex, 0)
        compare(takeCalls(model), ["onItemSelected 0"].join("; "))
        compare(part(list.currentItem, "reverseBtn").visible, false, "no reverse without direction display")
        model.showDirection = true
        takeCalls(model)
        Frames.drawn(testCase, control)
        const reverse = part(list.currentItem, "reverseBtn")
        const remove = part(list.currentItem, "removeBtn")
        verify(reverse.visible)
        compare(reverse.x + reverse.width + 1, remove.x)
        compare(remove.width, 18)
        mouseClick(reverse)
        compare(takeCalls(model), ["reverseEdge 0"].join("; "))
        compare(spy.count, 0, "reversing keeps the count")
        compare(list.currentIndex, 0)
        grab(control, "EdgeSelection-rows")
        mouseClick(remove)
        compare(takeCalls(model), ["removeEdge 0"].join("; "))
        compare(list.currentIndex, -1)
        compare(spy.count, 1)
        mouseClick(part(control, "edgeList"), 20, ui.paneSingleLineControlHeight * 3)
        compare(takeCalls(model), ["clearSelection"].join("; "))
        mouseClick(part(part(control, "edgeSelection"), "clearButton"))
        compare(takeCalls(model), ["clear"].join("; "))
        compare(spy.count, 2)
        mouseClick(part(part(control, "edgeSelection"), "clearButton"))
        compare(spy.count, 2, "clearing an empty list changes no count")
        compare(part(control, "edgeSelection").text, "0 Edges")
    }

    function test_edgeTangentModeLooks() {
        const model = createTemporaryObject(edgeRecording, testCase,
                                            { rows: ["Block - Face(1) - Edge(3)", "Block - Face(2) - Edge(5)",
                                                     "Block - Face(4) - Edge(1)"], showDirection: true })
        const control = createTemporaryObject(edgePanel, pane, { model: model })
        chooseMode(control, 1)
        compare(part(control, "angleBox").text, "5.00")
        const list = part(control, "pickList")
        Frames.drawn(testCase, control)
        mouseClick(list, 20, ui.paneSingleLineControlHeight * 1.5)
        grab(control, "EdgeSelection-tangent")
    }

    function test_curveCheckedFollowsModelUntilAssigned() {
        const model = createTemporaryObject(curveRecording, testCase)
        const control = createTemporaryObject(curvePanel, pane, { model: model })
        geometryToolsModel.selectMode = GeometrySelect.Part
        model.active = true
        compare(control.checked, true)
        compare(geometryToolsModel.selectMode, GeometrySelect.Body, "checking sets the select mode to bodies")
        model.active = false
        compare(control.checked, false)
        takeCalls(model)
        mouseClick(part(part(control, "curveSelection"), "selectButton"))
        compare(takeCalls(model), ["active=true"].join("; "))
        geometryToolsModel.selectMode = GeometrySelect.Part
        model.active = false
        compare(control.checked, true, "no longer follows after a click")
        control.checked = false
        compare(geometryToolsModel.selectMode, GeometrySelect.Part, "unchecking keeps the select mode")
    }

    function test_curveRowsFollowTheModelsCurrentIndex() {
        const model = createTemporaryObject(curveRecording, testCase,
                                            { rows: ["Part - Curve1", "Part - Curve2"], showDirection: true })
        const control = createTemporaryObject(curvePanel, pane, { model: model })
        const list = part(control, "pickList")
        Frames.drawn(testCase, control)
        compare(part(control, "curveSelection").text, "2 Curves")
        compare(list.currentIndex, -1)
        mouseClick(list, 20, ui.paneSingleLineControlHeight * 1.5)
        compare(takeCalls(model), ["onItemSelected 1"].join("; "))
        compare(list.currentIndex, 1, "from the model's current row")
        Frames.drawn(testCase, control)
        grab(control, "CurveSelection-two")
        mouseClick(part(list.currentItem, "reverseBtn"))
        compare(takeCalls(model), ["reverseCurve 1"].join("; "))
        mouseClick(part(list.currentItem, "removeBtn"))
        compare(takeCalls(model), ["removeCurve 1"].join("; "), "removing calls nothing else")
        compare(list.currentIndex, -1)
        model.currentIndex = 0
        compare(list.currentIndex, 0)
        mouseClick(part(control, "listRec"), 20, ui.paneSingleLineControlHeight * 5)
        compare(takeCalls(model), ["clearSelection"].join("; "))
        compare(list.currentIndex, 0, "the panel sets no current row itself")
        compare(part(control, "listRec").height, 10 * ui.paneSingleLineControlHeight)
    }

    // The face, edge and curve rows show their whole text from the left
    // margin on: a long name runs on to the row's edge, where the row cuts it.
    function test_longRowTextRunsOnToTheRowsEdge_data() {
        return [ { tag: "face", panel: facePanel, model: faceRecording },
                 { tag: "edge", panel: edgePanel, model: edgeRecording },
                 { tag: "curve", panel: curvePanel, model: curveRecording } ]
    }
    function test_longRowTextRunsOnToTheRowsEdge(data) {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const model = createTemporaryObject(data.model, testCase, { rows: ["W".repeat(80)] })
        const control = createTemporaryObject(data.panel, pane, { model: model })
        const row = part(control, "pickList").itemAtIndex(0)
        verify(row)
        const image = Frames.drawn(testCase, control)
        const origin = row.mapToItem(control, 0, 0)
        let inked = 0
        for (let x = Math.ceil(row.width - ui.paneRightMargin) + 1; x < row.width - 1; ++x) {
            for (let y = 2; y < row.height - 2; ++y) {
                if (!Qt.colorEqual(image.pixel(origin.x + x, origin.y + y), row.color))
                    ++inked
            }
        }
        verify(inked > 0, "text right of the text item's end")
    }

    function test_curveWithoutModelWritesNothing() {
        const control = createTemporaryObject(curvePanel, pane)
        geometryToolsModel.selectMode = GeometrySelect.Part
        mouseClick(part(part(control, "curveSelection"), "selectButton"))
        compare(control.checked, true)
        compare(geometryToolsModel.selectMode, GeometrySelect.Part)
        mouseClick(part(part(control, "curveSelection"), "clearButton"))
        mouseClick(part(control, "listRec"))
        compare(part(control, "curveSelection").text, "")
    }

    function test_sharedGroupDeactivatesTheFirstModel() {
        const group = createTemporaryObject(exclusive, testCase)
        const curves = createTemporaryObject(curveRecording, testCase)
        const edges = createTemporaryObject(edgeRecording, testCase)
        const first = createTemporaryObject(curvePanel, pane, { model: curves, group: group })
        const second = createTemporaryObject(edgePanel, pane, { model: edges, group: group, y: 300 })
        first.checked = true
        compare(curves.active, true)
        second.checked = true
        compare(curves.active, false)
        compare(edges.active, true)
    }
}
