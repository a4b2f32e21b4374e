import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The face and anchor fields over stand-ins of the home plug-in's models,
// which write down what the fields do to them.
TestCase {
    id: testCase
    name: "FaceAnchorFields"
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
        id: faceField
        SelectFace { width: 320 }
    }
    Component {
        id: anchorField
        SelectAnchor { width: 320; y: 80 }
    }
    Component {
        id: faceModel
        QtObject {
            property bool active: false
            property string faceName: ""
            property var writes: []
            onActiveChanged: writes = writes.concat(["active=" + active])
        }
    }
    Component {
        id: anchorModel
        QtObject {
            property bool active: false
            property string anchorName: ""
            property var writes: []
            onActiveChanged: writes = writes.concat(["active=" + active])
            function clearAnchor() {
                writes = writes.concat(["clearAnchor"])
                anchorName = ""
            }
        }
    }
    Component { id: exclusive; ButtonGroup {} }

    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function clickInput(field, name) {
        mouseClick(part(part(field, name), "selectButton"))
    }

    function test_faceFieldSwitchesPickingAndSelectMode() {
        const model = createTemporaryObject(faceModel, testCase, { active: true, faceName: "Box - Face(3)" })
        const field = createTemporaryObject(faceField, pane, { model: model })
        compare(part(field, "selectFace").checked, false, "starts off whatever the model holds")
        compare(part(field, "selectFace").text, "Box - Face(3)")
        compare(part(field, "selectFaceText").text, "Select Face")
        compare(field.height, part(field, "selectFace").y + ui.paneSingleLineControlHeight)

        geometryToolsModel.selectMode = GeometrySelect.Part
        model.active = false
        clickInput(field, "selectFace")
        compare(model.active, true)
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
        geometryToolsModel.selectMode = GeometrySelect.Body
        clickInput(field, "selectFace")
        compare(model.active, false)
        compare(geometryToolsModel.selectMode, GeometrySelect.Body)
        compare(part(field, "selectFace").text, "Box - Face(3)", "the name stays")

        // Without a model the select mode is still set.
        const bare = createTemporaryObject(faceField, pane)
        geometryToolsModel.selectMode = GeometrySelect.Part
        clickInput(bare, "selectFace")
        compare(part(bare, "selectFace").checked, true)
        compare(geometryToolsModel.selectMode, GeometrySelect.Face)
        compare(part(bare, "selectFace").text, "")
    }

    function test_anchorFieldNeverWritesTheSelectMode() {
        const model = createTemporaryObject(anchorModel, testCase, { anchorName: "Table" })
        const field = createTemporaryObject(anchorField, pane, { paneModel: model })
        compare(part(field, "selectAnchorText").text, "Select Anchor")
        compare(part(field, "selectAnchor").text, "Table")
        model.active = true
        compare(field.checked, true, "follows the model until toggled")
        model.active = false
        compare(field.checked, false)
        model.writes = []

        geometryToolsModel.selectMode = GeometrySelect.Part
        clickInput(field, "selectAnchor")
        compare(model.writes, ["active=true"])
        compare(geometryToolsModel.selectMode, GeometrySelect.Part)

        // Clear drops the anchor and keeps picking on.
        mouseClick(part(part(field, "selectAnchor"), "clearButton"))
        compare(model.writes, ["active=true", "clearAnchor"])
        compare(field.checked, true)
        compare(part(field, "selectAnchor").text, "")

        // Toggled once, the field no longer follows the model; a pane's write reaches it.
        model.active = false
        compare(field.checked, true)
        field.checked = false
        compare(model.active, false)
        field.titleText = "Anchor"
        compare(part(field, "selectAnchorText").text, "Anchor")

        // Without a model nothing is called.
        const bare = createTemporaryObject(anchorField, pane)
        clickInput(bare, "selectAnchor")
        mouseClick(part(part(bare, "selectAnchor"), "clearButton"))
        compare(bare.checked, true)
    }

    function test_fieldsShareAGroup() {
        const group = createTemporaryObject(exclusive, testCase)
        const faces = createTemporaryObject(faceModel, testCase, { faceName: "Box - Face(1)" })
        const anchors = createTemporaryObject(anchorModel, testCase, { anchorName: "Table" })
        const face = createTemporaryObject(faceField, pane, { model: faces, group: group })
        const anchor = createTemporaryObject(anchorField, pane, { paneModel: anchors, group: group })
        clickInput(face, "selectFace")
        clickInput(anchor, "selectAnchor")
        compare(faces.active, false, "the group turned the face field off")
        compare(anchors.active, true)
        Frames.drawn(testCase, pane).save(screenshots.path("SelectFace-SelectAnchor"))
    }
}
