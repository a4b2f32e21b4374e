import QtQuick
import QtTest
import vantrel

// The title of a move or rotate tool over a pane model of the test: the
// step link it shows, and what its step editor stores, as a user clicks
// and types.
TestCase {
    id: testCase
    name: "TransformTitle"
    width: 420
    height: 80
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        anchors.fill: parent
        color: ui.paneBgColor
    }

    Component {
        id: stepModel
        QtObject {
            property real translationStep: 100
            property real rotationStep: 90
        }
    }
    Component {
        id: titleComponent
        TransformTitle {
            x: 10
            y: 20
            width: 400
        }
    }

    function make(translate, steps) {
        const model = createTemporaryObject(stepModel, testCase, steps || {})
        const title = createTemporaryObject(titleComponent, pane, { model: model, isTranslate: translate })
        verify(title)
        return title
    }
    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }
    function startEditing(title) {
        mouseClick(part(title, "stepBtn"))
        compare(title.editing, true)
    }
    // Clicks into the step field, replaces its text with `text` by keys.
    function typeStep(title, text) {
        const input = part(title, "input")
        mouseClick(input)
        input.selectAll()
        keyClick(Qt.Key_Delete)
        for (const c of text)
            keyClick(c)
        compare(input.text, text)
    }

    function test_link_data() {
        return [
            { tag: "translation", translate: true, steps: { translationStep: 100 }, link: "Step Size: 100mm",
              title: "Translate Along Axis" },
            { tag: "fractional translation", translate: true, steps: { translationStep: 12.5 },
              link: "Step Size: 12.5mm", title: "Translate Along Axis" },
            { tag: "rotation", translate: false, steps: { rotationStep: 90 }, link: "Step Size: 90deg",
              title: "Rotate Around Axis" },
        ]
    }
    function test_link(data) {
        const title = make(data.translate, data.steps)
        const link = part(title, "stepBtn")
        compare(link.text, data.link)
        compare(part(title, "titleText").text, data.title)
        compare(link.textSize, part(title, "titleText").font.pixelSize - 1)
        verify(Qt.colorEqual(link.contentItem.color, "#70CEFA"))
        verify(link.contentItem.font.underline)
        compare(part(title, "stepEditingControls").visible, false)
        // A step changed elsewhere shows at once.
        if (data.translate)
            title.model.translationStep = 5
        else
            title.model.rotationStep = 45
        compare(link.text, data.translate ? "Step Size: 5mm" : "Step Size: 45deg")
    }

    // Each title reads only its own step: a model may offer the other one not at all.
    function test_titleReadsOnlyItsOwnStep() {
        let reads = []
        const rotationOnly = {
            get translationStep() { reads.push("translationStep"); return 1 },
            get rotationStep() { reads.push("rotationStep"); return 30 },
            set rotationStep(v) { reads.push("rotationStep=" + v) }
        }
        const title = createTemporaryObject(titleComponent, pane, { isTranslate: false })
        // Set after creation: handing it over at creation copies (so reads) every field.
        title.model = rotationOnly
        compare(part(title, "stepBtn").text, "Step Size: 30deg")
        startEditing(title)
        compare(part(title, "unit").text, "deg")
        typeStep(title, "15")
        mouseClick(part(title, "apply"))
        verify(reads.indexOf("translationStep") < 0, reads.join(", "))
        verify(reads.indexOf("rotationStep=15") >= 0, reads.join(", "))
    }

    function test_editingStoresOnlyOnApply() {
        const title = make(true)
        const input = part(title, "input")
        grabImage(pane).save(screenshots.path("transform-title-viewing"))
        startEditing(title)
        compare(part(title, "titleText").text, "Translation Step:")
        compare(part(title, "stepBtn").visible, false)
        compare(input.text, "100")
        compare(part(title, "unit").text, "mm")
        compare(input.activeFocus, false, "the field waits for the user's click")
        compare(input.editingPromptEnabled, false)
        grabImage(pane).save(screenshots.path("transform-title-editing"))

        // Return only tidies the field.
        typeStep(title, "25")
        keyClick(Qt.Key_Return)
        compare(title.model.translationStep, 100)
        compare(title.editing, true)

        // The model's step changed meanwhile: the field keeps its copy, Apply overwrites.
        title.model.translationStep = 60
        compare(input.text, "25")
        mouseClick(part(title, "apply"))
        compare(title.model.translationStep, 25)
        compare(title.editing, false)
        compare(part(title, "stepBtn").text, "Step Size: 25mm")
        compare(part(title, "titleText").text, "Translate Along Axis")
        grabImage(pane).save(screenshots.path("transform-title-applied"))

        startEditing(title)
        typeStep(title, "7")
        mouseClick(part(title, "cancel"))
        compare(title.editing, false)
        compare(title.model.translationStep, 25)
        compare(part(title, "stepBtn").text, "Step Size: 25mm")
    }

    // Only finite numbers reach the model; a decimal comma reads as the point.
    // The field itself turns an empty text into 0 when it loses the focus.
    function test_applyReadsTheFieldsNumber_data() {
        return [
            { tag: "point", typed: "12.5", stored: 12.5 },
            { tag: "comma", typed: "12,5", stored: 12.5 },
            { tag: "negative", typed: "-3", stored: -3 },
            { tag: "minus alone", typed: "-", stored: 100 },
            { tag: "emptied", typed: "", stored: 0 },
            { tag: "empty, never focused", text: "", stored: 100 },
            { tag: "letters, never focused", text: "step", stored: 100 },
        ]
    }
    function test_applyReadsTheFieldsNumber(data) {
        const title = make(true)
        startEditing(title)
        const input = part(title, "input")
        if (data.text !== undefined) {
            input.text = data.text
        } else {
            mouseClick(input)
            input.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of data.typed)
                keyClick(c)
        }
        mouseClick(part(title, "apply"))
        compare(title.model.translationStep, data.stored)
        compare(title.editing, data.stored === 100, "a text without a number keeps the editor open")
    }

    function test_editorFollowsTheRowsWidth() {
        const title = make(true)
        startEditing(title)
        const input = part(title, "input")
        const cancel = part(title, "cancel")
        const wide = input.width
        title.width = 300
        compare(input.width, wide - 100)
        compare(cancel.width, 20)
        compare(cancel.mapToItem(title, cancel.width, 0).x, title.width)
        compare(part(title, "apply").mapToItem(title, 20, 0).x, title.width - 20 - 6)
    }
}
