import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The context menu with its rich rows and sub-menus, and the tool-bar menu
// with its rows: how they open, size and look, and that they close when an
// action pane comes forward.
TestCase {
    id: testCase
    name: "Menus"
    width: 800
    height: 780
    visible: true
    when: windowShown

    Rectangle {
        id: sheet
        anchors.fill: parent
        color: ui.paneBgColor

        Rectangle {
            id: treeRow
            objectName: "treeRow"
            x: 20
            y: 30
            width: 200
            height: 26
            color: "#3A3F47"
        }
    }

    // A menu of one tree row, as the plug-ins declare theirs.
    Component {
        id: rowMenu
        TMenu {
            id: menu
            property var row: null
            property int controllerId: 0
            property string caption: "initial"
            // What the menu saw as it opened.
            property var rowOnOpening: null
            onAboutToShow: rowOnOpening = row

            Action { text: "Rename" }
            Action { text: "Delete"; enabled: false }
        }
    }

    Component {
        id: richMenu
        TMenu {
            id: menu
            delegate: TRichMenuItem {
                imageSource: "qrc:/images/tooldata.svg"
            }
            TRichMenuItem { objectName: "copyRow"; text: "Copy Tool Data"; imageSource: "qrc:/images/tool.svg" }
            TRichMenuItem { objectName: "plainRow"; text: "Rename" }
            TRichMenuItem { objectName: "disabledRow"; text: "Delete"; enabled: false; imageSource: "qrc:/images/remove_scenario.svg" }
            TMenu {
                objectName: "alignMenu"
                title: "Align Tool Data to the Nearest Work Object Frame"
                menuWidth: 200
                Action { text: "Along X" }
                Action { text: "Along Y" }
            }
        }
    }

    Component { id: emptyMenu; TMenu {} }
    Component { id: toolBarMenu; ToolBarMenu {} }
    Component { id: toolBarMenuItem; ToolBarMenuItem { text: "Row"; imageSource: "qrc:/images/tool.svg" } }

    function init() { mouseMove(sheet, sheet.width - 2, sheet.height - 2) }

    function rowOf(menu, name) {
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).objectName === name || menu.itemAt(i).text === name)
                return menu.itemAt(i)
        return null
    }

    function openAt(menu, item, properties) {
        mouseMove(item, item.width / 2, item.height / 2)
        menu.show(item, properties)
        tryCompare(menu, "opened", true)
    }

    function test_show_assignsTheMapBeforeOpeningWithTheItemAsParent() {
        const menu = createTemporaryObject(rowMenu, testCase)
        const row = { name: "Body_1", id: 12 }
        openAt(menu, treeRow, { row: row, controllerId: 3 })
        compare(menu.rowOnOpening, row, "the map was in place before the menu opened")
        compare(menu.controllerId, 3)
        compare(menu.parent, treeRow)
        menu.close()
        tryCompare(menu, "visible", false)
    }

    function test_show_withoutAMap_changesNoProperty_data() {
        return [
            { tag: "omitted", properties: undefined },
            { tag: "null", properties: null },
            { tag: "empty", properties: {} }
        ]
    }

    function test_show_withoutAMap_changesNoProperty(data) {
        const menu = createTemporaryObject(rowMenu, testCase, { controllerId: 7 })
        openAt(menu, treeRow, data.properties)
        compare(menu.controllerId, 7)
        compare(menu.caption, "initial")
        compare(menu.row, null)
        compare(menu.menuWidth, 250)
        compare(menu.parent, treeRow)
        menu.close()
    }

    function test_show_unknownKey_throwsAfterTheKeysBeforeIt_andStaysClosed() {
        const menu = createTemporaryObject(rowMenu, testCase)
        let thrown = false
        try {
            menu.show(treeRow, { controllerId: 5, noSuchProperty: 1, caption: "late" })
        } catch (error) {
            thrown = true
        }
        verify(thrown)
        compare(menu.controllerId, 5)
        compare(menu.caption, "initial")
        wait(50)
        verify(!menu.visible)
    }

    function test_rowsAreMenuWidthWide_andAnEmptyMenuIsOneControlRowHigh() {
        const menu = createTemporaryObject(rowMenu, testCase, { menuWidth: 230 })
        openAt(menu, treeRow)
        compare(menu.itemAt(0).width, 230)
        compare(menu.itemAt(1).width, 230)
        verify(!menu.itemAt(1).enabled)
        menu.close()

        const empty = createTemporaryObject(emptyMenu, testCase)
        compare(empty.implicitWidth, 250)
        compare(empty.implicitHeight, ui.paneSingleLineControlHeight)
    }

    function test_richRows_iconArrowTextAndDisabledLook() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const menu = createTemporaryObject(richMenu, testCase)
        openAt(menu, treeRow)
        const copy = rowOf(menu, "copyRow")
        const plain = rowOf(menu, "plainRow")
        const disabled = rowOf(menu, "disabledRow")
        const subMenuRow = rowOf(menu, "Align Tool Data to the Nearest Work Object Frame")
        verify(subMenuRow, "the sub-menu's row comes from the delegate")
        compare(subMenuRow.subMenu.objectName, "alignMenu")

        for (const row of [copy, plain, disabled, subMenuRow]) {
            compare(row.height, ui.paneSingleLineControlHeight, row.text)
            compare(row.contentItem.x, 45, "the text starts at one place, icon or not: " + row.text)
        }
        verify(copy.indicator.visible)
        verify(!plain.indicator.visible, "no image, no icon")
        verify(subMenuRow.indicator.visible)
        compare(subMenuRow.indicator.sourceSize, Qt.size(20, 20))
        verify(subMenuRow.arrow.visible)
        verify(!copy.arrow.visible, "only a sub-menu row has the arrow")
        compare(subMenuRow.arrow.width, 5)
        compare(subMenuRow.arrow.x + subMenuRow.arrow.width, subMenuRow.width - 5)
        // The long title is cut short of the arrow.
        verify(subMenuRow.contentItem.truncated)
        compare(subMenuRow.contentItem.x + subMenuRow.contentItem.width, subMenuRow.arrow.x)
        compare(subMenuRow.contentItem.rightPadding, 5)

        compare(copy.contentItem.opacity, 1.0)
        compare(copy.background.opacity, 1.0)
        compare(disabled.contentItem.opacity, 0.3)
        compare(disabled.background.opacity, 0.3)

        mouseMove(copy, 60, copy.height / 2)
        tryVerify(function() { return copy.highlighted })
        verify(Qt.colorEqual(copy.background.color, "#6B6B6B"))
        verify(Qt.colorEqual(plain.background.color, "transparent"))
        menu.close()
    }

    function test_openMenuAndItsSubMenu_closeWhenAnActionPaneComesForward() {
        const menu = createTemporaryObject(richMenu, testCase)
        openAt(menu, treeRow)
        const subMenuRow = rowOf(menu, "Align Tool Data to the Nearest Work Object Frame")
        mouseClick(subMenuRow)
        tryCompare(subMenuRow.subMenu, "opened", true)
        signalBridge.actionDialogIsActive()
        tryCompare(menu, "visible", false)
        tryCompare(subMenuRow.subMenu, "visible", false)
        // Closing a closed menu does nothing.
        signalBridge.actionDialogIsActive()
        verify(!menu.visible)
    }

    function test_menuCloses_onOutsidePress_notOnEscape() {
        const menu = createTemporaryObject(rowMenu, testCase)
        openAt(menu, treeRow)
        keyClick(Qt.Key_Escape)
        wait(50)
        verify(menu.visible, "Escape leaves a context menu open")
        mousePress(sheet, sheet.width - 10, sheet.height - 10)
        mouseRelease(sheet, sheet.width - 10, sheet.height - 10)
        tryCompare(menu, "visible", false)
    }

    function test_screenshot_contextMenuWithSubMenuRowAndShadow() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const menu = createTemporaryObject(richMenu, testCase)
        openAt(menu, treeRow)
        // The X pointer stays where it is under synthetic events: put the
        // menu where the picture shows it whole.
        menu.x = 60
        menu.y = 20
        compare(menu.width, 250)
        const subMenuRow = rowOf(menu, "Align Tool Data to the Nearest Work Object Frame")
        mouseMove(subMenuRow, 60, subMenuRow.height / 2)
        tryVerify(function() { return subMenuRow.highlighted })
        const image = Frames.drawn(testCase, sheet)
        image.save(screenshots.path("tmenu-open"))

        // The shadow falls right of and below the panel: darker there than
        // as far left of and above it.
        const box = menu.background.mapToItem(sheet, 0, 0)
        const w = menu.background.width
        const h = menu.background.height
        const lightness = function(x, y) { return image.pixel(Math.round(x), Math.round(y)).hslLightness }
        verify(box.x > 5 && box.y > 5 && box.x + w < sheet.width - 5 && box.y + h < sheet.height - 5,
               "the panel lies inside the sheet")
        verify(lightness(box.x + w + 2, box.y + h / 2) < lightness(box.x - 3, box.y + h / 2), "shadow to the right")
        verify(lightness(box.x + w / 2, box.y + h + 2) < lightness(box.x + w / 2, box.y - 3), "shadow below")
        menu.close()
    }

    // A tool-bar menu of `count` rows.
    function makeToolBarMenu(count, properties) {
        const menu = createTemporaryObject(toolBarMenu, testCase, properties || {})
        for (let i = 0; i < count; ++i)
            menu.addItem(toolBarMenuItem.createObject(null, { text: "Row " + (i + 1), detail: "Detail " + (i + 1) }))
        return menu
    }

    function test_toolBarMenuHeight_data() {
        return [
            { tag: "0 rows", count: 0, height: 2, scrolls: false },
            { tag: "1 row", count: 1, height: 57, scrolls: false },
            { tag: "3 rows", count: 3, height: 167, scrolls: false },
            { tag: "11 rows", count: 11, height: 607, scrolls: false },
            { tag: "12 rows, a blank band", count: 12, height: 720, scrolls: false },
            { tag: "13 rows, a blank band", count: 13, height: 720, scrolls: false },
            { tag: "14 rows scroll", count: 14, height: 720, scrolls: true },
            { tag: "11 rows, maxHeight 400", count: 11, maxHeight: 400, height: 607, scrolls: false },
            { tag: "12 rows, maxHeight 400", count: 12, maxHeight: 400, height: 400, scrolls: true }
        ]
    }

    function test_toolBarMenuHeight(data) {
        const menu = makeToolBarMenu(data.count, data.maxHeight ? { maxHeight: data.maxHeight } : {})
        compare(menu.height, data.height)
        menu.open()
        tryCompare(menu, "opened", true)
        const list = menu.contentItem
        const scrollBar = findChild(menu, "toolBarMenuScrollBar")
        // The list lays its rows out after it opens.
        tryCompare(list, "contentHeight", data.count * 55)
        compare(scrollBar.visible, data.scrolls)
        if (data.scrolls) {
            verify(list.contentHeight > list.height)
            compare(scrollBar.contentItem.implicitWidth, ui.paneScrollBarWidth)
            compare(scrollBar.contentItem.radius, ui.paneScrollBarWidth / 2)
        } else {
            // 12 rows leave a blank band of 60 pixels under them.
            compare(list.height - list.contentHeight, data.height - data.count * 55)
        }
        menu.close()
    }

    function test_hiddenToolBarRow_takesNoRoomButCountsInTheHeight() {
        const menu = makeToolBarMenu(3)
        menu.itemAt(1).visible = false
        compare(menu.itemAt(1).height, 0)
        compare(menu.height, 167)
        menu.open()
        tryCompare(menu, "opened", true)
        tryCompare(menu.contentItem, "contentHeight", 110)
        menu.close()
    }

    function test_toolBarRow_disableChangesTheLookOnly() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const menu = makeToolBarMenu(2)
        const row = menu.itemAt(0)
        row.disable = true
        const spy = createTemporaryQmlObject("import QtQuick; import QtTest; SignalSpy { signalName: \"triggered\" }", testCase)
        spy.target = row
        menu.open()
        tryCompare(menu, "opened", true)
        const title = findChild(row, "toolBarMenuTitle")
        const detail = findChild(row, "toolBarMenuDetail")
        compare(row.indicator.opacity, 0.2)
        verify(Qt.colorEqual(title.color, ui.disabledTextColor))
        verify(Qt.colorEqual(detail.color, ui.disabledTextColor))
        const other = menu.itemAt(1)
        compare(other.indicator.opacity, 1)
        verify(Qt.colorEqual(findChild(other, "toolBarMenuTitle").color, ui.whiteTextColor))
        verify(Qt.colorEqual(findChild(other, "toolBarMenuDetail").color, ui.contentTextColor))

        mouseMove(row, 100, row.height / 2)
        tryVerify(function() { return row.highlighted })
        verify(Qt.colorEqual(row.background.color, "transparent"), "no highlight on a disabled-looking row")
        mouseClick(row, 100, row.height / 2)
        compare(spy.count, 1, "it still triggers")
        tryCompare(menu, "visible", false)
    }

    function test_toolBarRow_detailLines_data() {
        return [
            { tag: "en_US", language: "en_US", lineHeight: 0.9, detail: "Two faces", multiLine: false, height: 15, top: 6, bottom: 8 },
            { tag: "zh_CN", language: "zh_CN", lineHeight: 0.7, detail: "Two faces", multiLine: false, height: 15, top: 6, bottom: 8 },
            { tag: "no language", language: "", lineHeight: 0.7, detail: "Two faces", multiLine: false, height: 15, top: 6, bottom: 8 },
            { tag: "two lines", language: "en_US", lineHeight: 0.9, detail: "Two faces and the edges between them", multiLine: true, height: 25, top: 2, bottom: 2 },
            { tag: "no detail", language: "en_US", lineHeight: 0.9, detail: "", multiLine: false, height: 0, top: 6, bottom: 8 }
        ]
    }

    function test_toolBarRow_detailLines(data) {
        const language = optionsModel.language
        optionsModel.language = data.language
        const row = createTemporaryObject(toolBarMenuItem, sheet, { detail: data.detail, multiLine: data.multiLine })
        const title = findChild(row, "toolBarMenuTitle")
        const detail = findChild(row, "toolBarMenuDetail")
        compare(detail.lineHeight, data.lineHeight)
        compare(detail.font.pixelSize, title.font.pixelSize - 2)
        compare(detail.height, data.height)
        compare(title.y, data.top)
        compare(detail.y + detail.height, row.height - data.bottom)
        compare(row.width, 330)
        compare(row.height, 55)
        compare(row.indicator.x, 10)
        compare(row.contentItem.x, 10 + ui.toolbarImageSize + ui.paneLeftMargin)
        optionsModel.language = language
    }

    // The bold title is laid out whole, with no ellipsis; the menu's list cuts
    // what runs past the row.
    function test_toolBarRow_longTitleIsNotElided() {
        const row = createTemporaryObject(toolBarMenuItem, sheet, { text: "Import ".repeat(20) })
        const title = findChild(row, "toolBarMenuTitle")
        compare(title.truncated, false, "no ellipsis")
        verify(title.contentWidth > title.width, "laid out whole, longer than its row")
    }

    function test_actionInAToolBarMenu_getsARowWithoutIcon() {
        const menu = createTemporaryQmlObject(
            "import QtQuick.Controls; import vantrel; ToolBarMenu { Action { text: \"Import Geometry\" } }", testCase)
        compare(menu.count, 1)
        const row = menu.itemAt(0)
        compare(row.text, "Import Geometry")
        compare(row.imageSource, "")
        compare(row.detail, "")
        compare(row.width, 330)
    }

    function test_toolBarMenu_closesWhenAnActionPaneComesForward_andOnOutsidePress() {
        const menu = makeToolBarMenu(3)
        menu.open()
        tryCompare(menu, "opened", true)
        signalBridge.actionDialogIsActive()
        tryCompare(menu, "visible", false)
        menu.open()
        tryCompare(menu, "opened", true)
        mousePress(sheet, sheet.width - 10, sheet.height - 10)
        mouseRelease(sheet, sheet.width - 10, sheet.height - 10)
        tryCompare(menu, "visible", false)
    }

    function test_screenshot_threeRowToolBarMenu() {
        if (screenshots.lacksDisplay())
            skip("drawing needs a display")
        const menu = createTemporaryObject(toolBarMenu, testCase, { x: 300, y: 30 })
        const rows = [
            { text: "Tool Data", detail: "Define a tool's frame and load", imageSource: "qrc:/images/tooldata.svg" },
            { text: "Tool Library", detail: "Insert a tool from the library", imageSource: "qrc:/images/tool_library.svg", disable: true },
            { text: "Move Instruction", detail: "Add a linear move after the selected instruction", imageSource: "qrc:/images/movel_user.svg" }
        ]
        for (const row of rows)
            menu.addItem(toolBarMenuItem.createObject(null, row))
        menu.open()
        tryCompare(menu, "opened", true)
        compare(menu.height, 167)
        mouseMove(menu.itemAt(0), 120, 20)
        tryVerify(function() { return menu.itemAt(0).highlighted })
        Frames.drawn(testCase, sheet).save(screenshots.path("toolbarmenu-three-rows"))
        menu.close()
    }
}
