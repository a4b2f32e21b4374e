import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import Flat

// The Flat controls: implicit sizes, the window frame's edges and cursors,
// the style object, and a gallery of the controls drawn in the style.
TestCase {
    id: testCase
    name: "FlatControls"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component { id: controlText; ControlText { font.pixelSize: 14; text: "one\ntwo\nthree"; lineHeight: 2; padding: 5 } }
    Component { id: buttonBox; DialogButtonBox { } }
    Component { id: checkBox; CheckBox { text: "Reverse" } }
    Component { id: radioButton; RadioButton { text: "Aligned" } }
    Component { id: switchButton; RadioButton { indicator: null; contentItem: Text { text: "Aligned" } } }
    Component { id: menuItem; MenuItem { } }
    Component { id: popup; Popup { Item { implicitWidth: 100; implicitHeight: 50 } } }
    Component { id: pane; Pane { padding: 20; Item { implicitWidth: 100; implicitHeight: 40 } } }
    Component { id: slider; Slider { } }
    Component { id: toolButton; ToolButton { showTitle: true } }
    Component { id: tipped; Button { x: 20; y: 20; width: 80; height: 36; ToolTip.text: "Import a tool" } }
    Component { id: frame; ApplicationWindow { width: 800; height: 600 } }
    Component { id: reader; Item { property color pane: Flat.paneColor; property int border: Flat.borderWidth } }

    function test_implicitSizes_data() {
        const wide = "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
        return [
            { tag: "ControlText 14 px x 3 lines", component: controlText, props: {}, height: 42 },
            { tag: "DialogButtonBox none", component: buttonBox, props: {}, width: -16, height: 25 },
            { tag: "DialogButtonBox one", component: buttonBox, props: { standardButtons: Dialog.Ok }, width: 60 },
            { tag: "DialogButtonBox two", component: buttonBox, props: { standardButtons: Dialog.Ok | Dialog.Cancel }, width: 136 },
            { tag: "DialogButtonBox three", component: buttonBox,
              props: { standardButtons: Dialog.Ok | Dialog.Cancel | Dialog.Apply }, width: 212 },
            { tag: "MenuItem empty", component: menuItem, props: {}, width: 200 },
            { tag: "MenuItem hidden", component: menuItem, props: { visible: false }, height: 0 },
            { tag: "Popup 100x50", component: popup, props: {}, width: 120, height: 70 },
            { tag: "Pane 100x40 padded 20", component: pane, props: {}, width: 140, height: 80 },
            { tag: "Slider", component: slider, props: { padding: 0 }, width: 200, height: 12 },
            { tag: "ToolButton empty title", component: toolButton, props: { titleText: "" }, width: 16, height: 70 },
            { tag: "ToolButton untitled", component: toolButton, props: { showTitle: false, titleText: "Import" }, width: 36, height: 36 },
            { tag: "ToolButton long words", component: toolButton, props: { titleText: wide + " " + wide }, width: 80 },
        ]
    }

    function test_implicitSizes(data) {
        const control = createTemporaryObject(data.component, testCase, data.props)
        verify(control)
        if (data.width !== undefined)
            compare(control.implicitWidth, data.width)
        if (data.height !== undefined)
            compare(data.tag.startsWith("ControlText") || data.tag.startsWith("ToolButton") ? control.height
                                                                                          : control.implicitHeight, data.height)
    }

    // Words of the title's first line, split at every space without trimming.
    function test_toolButtonTitles_data() {
        return [
            { tag: "one word", title: "Import", first: "Import", second: "", secondShown: false },
            { tag: "two words", title: "Import Tool", first: "Import", second: "Tool", secondShown: true },
            { tag: "three words", title: "Import Tool Now", first: "Import", second: "Tool", secondShown: true },
            { tag: "two spaces", title: "Import  Tool", first: "Import", second: "", secondShown: true },
            { tag: "leading space", title: " Import", first: "", second: "Import", secondShown: true },
            { tag: "line feed", title: "Import\nTool", first: "Import", second: "", secondShown: false },
        ]
    }

    function test_toolButtonTitles(data) {
        const tool = createTemporaryObject(toolButton, testCase, { titleText: data.title })
        const words = tool.children[0].children
        compare(words[1].text, data.first)
        compare(words[2].text, data.second)
        compare(words[2].visible, data.secondShown)
        const widest = Math.max(words[1].implicitWidth, data.secondShown ? words[2].implicitWidth : 0)
        compare(tool.implicitWidth, Math.min(80, Math.min(64, widest) + 16))
        // The button adds only its two title properties to the template's.
        compare(tool.titleParts, undefined)
    }

    function test_toolTipUnderTheButton() {
        const owner = createTemporaryObject(tipped, testCase)
        owner.ToolTip.visible = true
        tryCompare(owner.ToolTip.toolTip, "opened", true)
        compare(owner.ToolTip.toolTip.x, 0)
        compare(owner.ToolTip.toolTip.y, 40)
    }

    function test_frameEdgesAndCursors_data() {
        return [
            { tag: "0,0", x: 0, y: 0, edges: 0, cursor: Qt.ArrowCursor },
            { tag: "1,1", x: 1, y: 1, edges: Qt.TopEdge | Qt.LeftEdge, cursor: Qt.SizeFDiagCursor },
            { tag: "5,300", x: 5, y: 300, edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor },
            { tag: "6,300", x: 6, y: 300, edges: 0, cursor: Qt.ArrowCursor },
            { tag: "794,300", x: 794, y: 300, edges: Qt.RightEdge, cursor: Qt.SizeHorCursor },
            { tag: "793,300", x: 793, y: 300, edges: 0, cursor: Qt.ArrowCursor },
            { tag: "799,599", x: 799, y: 599, edges: Qt.RightEdge | Qt.BottomEdge, cursor: Qt.SizeFDiagCursor },
            { tag: "1,599", x: 1, y: 599, edges: Qt.LeftEdge | Qt.BottomEdge, cursor: Qt.SizeBDiagCursor },
            { tag: "10 wide, left and right", width: 10, x: 5, y: 300, edges: Qt.LeftEdge | Qt.RightEdge, cursor: Qt.ArrowCursor },
        ]
    }

    function test_frameEdgesAndCursors(data) {
        const window = createTemporaryObject(frame, testCase, data.width ? { width: data.width } : {})
        const area = window.background.children[1]
        const edges = area.getEdges(data.x, data.y)
        compare(edges, data.edges)
        compare(area.getCursorShape(edges), data.cursor)
        compare(area.getCursorShape(13), Qt.ArrowCursor)
    }

    // Only the left button resizes; a maximised window has no band, a full-screen one keeps it.
    function test_frameFollowsVisibility_data() {
        return [
            { tag: "windowed", visibility: Window.Windowed, margins: 3, enabled: true },
            { tag: "maximised", visibility: Window.Maximized, margins: 0, enabled: false },
            { tag: "full screen", visibility: Window.FullScreen, margins: 0, enabled: true },
        ]
    }

    function test_frameFollowsVisibility(data) {
        const window = createTemporaryObject(frame, testCase, { visible: true })
        const body = window.background.children[0]
        const area = window.background.children[1]
        window.visibility = data.visibility
        tryCompare(window, "visibility", data.visibility)
        // Without a window manager nobody confirms the new state: announce it.
        window.visibilityChanged(window.visibility)
        compare(body.anchors.margins, data.margins)
        compare(area.enabled, data.enabled)
        compare(area.hoverEnabled, data.enabled)
        compare(area.acceptedButtons, Qt.LeftButton)
        window.close()
    }

    // A closed popup has no shadow effect yet; the first opening makes it and
    // it stays for the next opening.
    function test_popupShadowMadeOnFirstOpening() {
        const shown = createTemporaryObject(popup, testCase)
        verify(!shown.background.layer.enabled, "closed, never shown")
        verify(!shown.background.layer.effect, "no shadow made before the first opening")
        shown.open()
        tryCompare(shown, "opened", true)
        verify(shown.background.layer.enabled, "open")
        compare(shown.background.layer.effect.status, Component.Ready, shown.background.layer.effect.errorString())
        shown.close()
        tryCompare(shown, "visible", false)
        verify(shown.background.layer.enabled, "closed again")
    }

    // A disabled tool button shows grey through an effect made on its first
    // disable; enabled again, it shows as it is.
    function test_toolButtonGreyedWhileDisabled() {
        const button = createTemporaryObject(toolButton, testCase)
        verify(!button.layer.enabled)
        verify(!button.layer.effect, "no effect while never disabled")
        button.enabled = false
        verify(button.layer.enabled, "disabled")
        compare(button.layer.effect.status, Component.Ready, button.layer.effect.errorString())
        button.enabled = true
        verify(!button.layer.enabled, "enabled again")
    }

    function test_styleObject() {
        const first = createTemporaryObject(reader, testCase)
        const second = createTemporaryObject(reader, testCase)
        compare(first.pane, "#474747")
        compare(first.border, 6)
        const style = first.Flat
        verify(style !== second.Flat)
        compare(style.textColor, "#dddddd")
        compare(style.disabledTextColor, "#818181")
        compare(style.paneHoverColor, "#3b3b3b")
        compare(style.popupPaneBgColor, "#454545")
        verify(style.actionManager)
        let error = ""
        try { style.borderWidth = 3 } catch (e) { error = String(e) }
        verify(error.indexOf("read-only") >= 0, error)
        compare(style.borderWidth, 6)
    }

    function test_controlTextFollowsEnabled() {
        const parentItem = createTemporaryQmlObject("import QtQuick; import Flat; Item { ControlText { text: 'x' } }", testCase)
        const text = parentItem.children[0]
        compare(text.color, "#dddddd")
        parentItem.enabled = false
        compare(text.color, "#818181")
        parentItem.enabled = true
        compare(text.color, "#dddddd")
    }

    // The look does not hang on which fonts the machine has: the family is named.
    function test_controlsDrawInTheProgramFont() {
        compare(Qt.application.font.family, "DejaVu Sans")
        const text = createTemporaryObject(controlText, testCase)
        compare(text.fontInfo.family, "DejaVu Sans")
        compare(text.fontInfo.pixelSize, 14)
    }

    // The indicator is drawn from a larger source, yet a one-line check box is
    // only as tall as its text or its 14 px indicator.
    function test_checkBoxSizeFollowsItsText() {
        const box = createTemporaryObject(checkBox, testCase)
        verify(box)
        compare(box.implicitHeight, Math.max(box.contentItem.implicitHeight, 14))
        compare(box.implicitWidth, box.contentItem.implicitWidth)
        compare(box.contentItem.leftPadding, 18)
    }

    // As with the check box: a one-line radio button is as tall as its text
    // or its 14 px indicator, whose source is larger.
    function test_radioButtonSizeFollowsItsText() {
        const radio = createTemporaryObject(radioButton, testCase)
        verify(radio)
        compare(radio.implicitHeight, Math.max(radio.contentItem.implicitHeight, 14))
        compare(radio.implicitWidth, radio.contentItem.implicitWidth)
        compare(radio.contentItem.leftPadding, 18)
        // A segmented switch has no indicator and is as tall as its text.
        const bare = createTemporaryObject(switchButton, testCase)
        verify(bare)
        compare(bare.implicitHeight, bare.contentItem.implicitHeight)
    }

    function test_checkBoxStates_data() {
        return [
            { tag: "unchecked", props: {}, image: "un_check", isChecked: false },
            { tag: "checked", props: { checked: true }, image: "check", isChecked: true },
            { tag: "partial", props: { tristate: true, checkState: Qt.PartiallyChecked }, image: "partial_check", isChecked: false },
            { tag: "not checkable", props: { checkable: false, checked: true }, image: "disable_check", isChecked: true },
            { tag: "disabled, checked", props: { enabled: false, checked: true }, image: "check", isChecked: true, text: "#818181" },
        ]
    }

    function test_checkBoxStates(data) {
        const box = createTemporaryObject(checkBox, testCase, data.props)
        verify(box)
        compare(String(box.indicator.source), "qrc:/images/" + data.image + ".svg")
        compare(box.isChecked, data.isChecked)
        compare(box.contentItem.color, data.text !== undefined ? data.text : "#dddddd")
    }
}
