import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The point panel over a real point model, with face clicks announced on the
// 3D view's mouse handler as the view does: picking, editing, deleting and
// clearing, and the panel without a model.
TestCase {
    id: testCase
    name: "PointSelection"
    width: 340
    height: 460
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: panel
        PointSelection { width: 320 }
    }
    Component { id: pointModel; PointSelectionModel {} }

    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function make(model) {
        return createTemporaryObject(panel, pane, model ? { model: model } : {})
    }
    // A panel over a model holding three points, picking on.
    function pickThree() {
        const model = createTemporaryObject(pointModel, testCase)
        const control = make(model)
        mouseClick(part(part(control, "pointSelection"), "selectButton"))
        faceClick(1, 1, 10, 20, 30)
        faceClick(1, 2, 40, 50, 60)
        faceClick(2, 1, 70, 80, 90)
        compare(model.pointCount, 3)
        return { model: model, control: control }
    }
    function faceClick(body, face, x, y, z) {
        mouseHandler.facePointClicked(body, face, x, y, z)
    }
    function row(control, index) {
        const list = part(control, "pointList")
        let item = null
        tryVerify(() => (item = list.itemAtIndex(index)) !== null && item.width > 0)
        return item
    }
    function clickRow(control, index) {
        mouseClick(row(control, index))
    }
    function click(control, name) {
        const button = part(control, name)
        verify(button.visible && button.width > 0, name)
        // Buttons just shown are placed by the next layout pass.
        Frames.drawn(testCase, control)
        mouseClick(button)
    }
    function editorValues(control) {
        const editor = part(control, "pointEditor")
        return [editor.getX(), editor.getY(), editor.getZ()]
    }
    function picking(control, model, on) {
        compare(model.pointSelectionChecked, on, "model picking")
        compare(control.editingPoint ? false : part(control, "pointSelection").checked, on, "input")
    }

    function test_editEndsAndRestoresPicking_data() {
        return [
            { tag: "cancel", end: "cancelButton", stored: "(40, 50, 60)" },
            { tag: "apply", end: "applyButton", stored: "(11, 12, 13)" },
        ]
    }
    function test_editEndsAndRestoresPicking(data) {
        const { model, control } = pickThree()
        clickRow(control, 1)
        click(control, "modifyButton")
        verify(control.editingPoint)
        compare(control.editingPointIndex, 1)
        compare(model.pointSelectionChecked, false, "picking is off during the edit")
        compare(part(control, "pointSelection").checked, false)
        compare(part(control, "pointSelection").enabled, false)
        compare(editorValues(control), [40, 50, 60])
        compare(part(control, "modifyButton").enabled, false)
        compare(part(control, "removeButton").enabled, false)

        // Face clicks fill the editor and add nothing; row clicks are ignored.
        faceClick(3, 3, 11, 12, 13)
        compare(editorValues(control), [11, 12, 13])
        compare(model.pointCount, 3)
        clickRow(control, 0)
        compare(part(control, "pointList").currentIndex, 1)

        geometryToolsModel.selectMode = GeometrySelect.Body
        click(control, data.end)
        verify(!control.editingPoint)
        compare(control.editingPointIndex, -1)
        picking(control, model, true)
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
        compare(row(control, 1).display, data.stored)
        compare(part(control, "pointList").currentIndex, 1, "the edited row stays current")
        compare(part(control, "modifyButton").enabled, true)
        // Picking is really back: the next click adds a point.
        faceClick(4, 1, 1, 2, 3)
        compare(model.pointCount, 4)
    }

    function test_refusedApplyKeepsTheEditOpen() {
        const { model, control } = pickThree()
        clickRow(control, 2)
        click(control, "modifyButton")
        // The row goes away behind the panel's back.
        verify(model.removePoint(2))
        click(control, "applyButton")
        verify(control.editingPoint, "the edit stays open")
        compare(model.pointSelectionChecked, false, "picking does not come back")
        click(control, "cancelButton")
        picking(control, model, true)
    }

    function test_modifyWhilePickingIsOffKeepsItOff() {
        const { model, control } = pickThree()
        mouseClick(part(part(control, "pointSelection"), "selectButton"))
        picking(control, model, false)
        clickRow(control, 0)
        click(control, "modifyButton")
        click(control, "applyButton")
        picking(control, model, false)
        compare(row(control, 0).display, "(10, 20, 30)")
    }

    function test_singleFaceOnlyFiltersEditorClicks() {
        const { model, control } = pickThree()
        model.singleFaceOnly = true
        model.bodyId = 1
        model.faceIndex = 2
        clickRow(control, 1)
        click(control, "modifyButton")
        faceClick(1, 3, 7, 7, 7)
        faceClick(2, 2, 8, 8, 8)
        compare(editorValues(control), [40, 50, 60], "other faces leave the editor")
        faceClick(1, 2, 9, 9, 9)
        compare(editorValues(control), [9, 9, 9])
        // The editor takes clicks only while it is selected.
        part(control, "pointEditor").selected = false
        faceClick(1, 2, 5, 5, 5)
        compare(editorValues(control), [9, 9, 9])
    }

    function test_deleteAndClear() {
        const { model, control } = pickThree()
        clickRow(control, 1)
        click(control, "removeButton")
        compare(model.pointCount, 2)
        compare(part(control, "pointList").currentIndex, -1)
        compare(part(control, "removeButton").enabled, false)
        compare([row(control, 0).display, row(control, 1).display], ["(10, 20, 30)", "(70, 80, 90)"])

        clickRow(control, 0)
        click(control, "clearButton")
        compare(model.pointCount, 0)
        compare(part(control, "pointList").currentIndex, -1)
        picking(control, model, true)
        faceClick(5, 5, 1, 1, 1)
        compare(model.pointCount, 1)
        compare(row(control, 0).display, "(1, 1, 1)")
    }

    function test_withoutAModel() {
        const control = make()
        geometryToolsModel.selectMode = GeometrySelect.Part
        mouseClick(part(part(control, "pointSelection"), "selectButton"))
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
        click(control, "clearButton")
        control.beginPointEdit(0)
        verify(!control.editingPoint)
        faceClick(1, 1, 1, 1, 1)
        compare(part(control, "pointList").count, 0)
        compare(part(control, "modifyButton").enabled, false)
        compare(part(control, "pointSelection").text, "Points")
    }

    function test_editingLook() {
        const { model, control } = pickThree()
        compare(control.title, "Select Points")
        const frame = part(control, "pointListRect")
        compare(frame.height, 5 * ui.paneSingleLineControlHeight)
        clickRow(control, 0)
        click(control, "modifyButton")
        const caption = part(control, "pointCaption")
        verify(caption.visible)
        compare(caption.text, "Point Coordinates X, Y, Z(mm)")
        for (const box of ["xBox", "yBox", "zBox"])
            compare(String(part(part(control, box), "frame").border.color), "#ef7e19", box)
        compare(part(control, "cancelButton").text, "Cancel")
        compare(part(control, "applyButton").text, "Apply")
        verify(part(control, "cancelButton").width === part(control, "applyButton").width)
        Frames.drawn(testCase, pane).save(screenshots.path("PointSelection-editing"))
    }
}
