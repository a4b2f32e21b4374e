import QtQuick
import QtQuick.Layouts
import QtTest
import vantrel

// Headings, group frames, header cells, the bottom area and the plain
// labels and fields of the panes.
TestCase {
    id: testCase
    name: "PaneFrames"
    width: 320
    height: 300
    visible: true
    when: windowShown

    Component {
        id: frames
        Rectangle {
            width: 300
            height: 300
            color: ui.paneBgColor
            property alias title: title
            property alias group: group
            property alias header: header
            TTitle { id: title; y: 10; width: 300; title: "User Frame" }
            GroupRectangle {
                id: group
                y: 60
                width: 300
                height: 80
                title: "Add Point"
                EditPaneText { objectName: "row"; x: 10; y: 20; text: "X" }
            }
            Row {
                id: header
                y: 160
                height: 24
                width: 300
                HeaderLabel { objectName: "name"; width: 120; text: "Name" }
                HeaderLabel { objectName: "empty" }
            }
        }
    }

    function test_title_ruleFromTextToEdge() {
        const title = createTemporaryObject(frames, testCase).title
        const text = findChild(title, "titleText")
        const rule = findChild(title, "titleLine")
        compare(title.height, text.height)
        compare(rule.height, 1)
        compare(rule.x, text.width + 6)
        compare(rule.x + rule.width, 300 - 6)
        verify(Qt.colorEqual(rule.color, ui.itemBgColor))
        title.title = "A much longer heading for the frame"
        compare(rule.x, text.width + 6, "a longer text shortens the rule")
        compare(text.truncated, false)
        title.title = ""
        compare(rule.x, 6, "an empty title leaves only the rule")
    }

    function test_group_titlePlateStraddlesTheTopBorder() {
        const p = createTemporaryObject(frames, testCase)
        const group = p.group
        const plate = findChild(group, "titleRect")
        const text = findChild(group, "titleText")
        verify(Qt.colorEqual(group.color, ui.paneBgColor), "the pane's background")
        verify(Qt.colorEqual(plate.color, group.color))
        compare(group.border.width, 1)
        verify(Qt.colorEqual(group.border.color, ui.groupRecBorderColor))
        compare(plate.width, text.contentWidth + 8)
        compare(plate.height, text.font.pixelSize)
        compare(plate.x, ui.paneLeftMargin)
        compare(plate.y, -text.font.pixelSize / 2)
        compare(findChild(group, "row").parent, group, "declared children are the group's own")
        group.title = "Modify Point"
        compare(plate.width, text.contentWidth + 8)
        group.title = ""
        compare(plate.width, 0, "no title, an unbroken border")
    }

    function test_headerLabel_widthOfItsText_orOfItsColumn() {
        const header = createTemporaryObject(frames, testCase).header
        const name = findChild(header, "name")
        compare(name.width, 120)
        compare(name.height, 24)
        verify(Qt.colorEqual(name.background.color, ui.tableHeaderColor))
        verify(Qt.colorEqual(name.color, ui.contentTextColor))
        compare(name.horizontalAlignment, Text.AlignHCenter)
        const empty = findChild(header, "empty")
        compare(empty.width, 0)
        empty.text = "Type"
        compare(empty.width, empty.contentWidth)
        verify(empty.width > 0)
    }

    Component {
        id: foot
        Item {
            width: 300
            height: 200
            property alias area: area
            property alias empty: empty
            BottomArea { id: empty }
            BottomArea {
                id: area
                y: 60
                RowLayout {
                    objectName: "buttons"
                    Layout.fillWidth: true
                    Rectangle { implicitWidth: 80; implicitHeight: 26; color: "#505050" }
                }
            }
        }
    }

    function test_bottomArea_emptyIsTwenty_childrenUnderTheLine() {
        const f = createTemporaryObject(foot, testCase)
        compare(f.empty.height, 20)
        const line = findChild(f.empty, "line")
        compare([line.x, line.y, line.height], [ui.paneLeftMargin, 0, 1])
        compare(line.width, 300 - ui.paneLeftMargin - ui.paneRightMargin)
        verify(Qt.colorEqual(line.color, "#454545"))

        const area = f.area
        compare(area.width, 300)
        compare(area.height, 26 + 20)
        const row = findChild(area, "buttons")
        const column = findChild(area, "contentLayout")
        compare(row.parent, column, "a declared child lands in the content column")
        compare(column.width, 300, "the column spans the whole width")
        const top = row.mapToItem(area, 0, 0).y
        compare(top, 1 + 5 + ui.paneUnderTextMargin, "under the line")
    }

    Component {
        id: texts
        Column {
            width: 200
            property alias label: label
            property alias field: field
            EditPaneText { id: label; text: "Name"; textColor: "#FF6B6B" }
            TTextField { id: field; width: 200; readOnly: true; text: "Robot_1" }
        }
    }

    function test_editPaneText_andTextField() {
        const t = createTemporaryObject(texts, testCase)
        compare(t.label.height, t.label.font.pixelSize)
        compare(t.label.verticalAlignment, Text.AlignVCenter)
        verify(Qt.colorEqual(t.label.color, "#FF6B6B"))
        t.enabled = false
        verify(Qt.colorEqual(t.label.color, ui.disabledTextColor), "grey whatever textColor is")
        verify(Qt.colorEqual(t.field.color, ui.disabledTextColor))
        t.enabled = true
        t.label.text = "<i>Part</i>"
        compare(t.label.textFormat, Text.PlainText)

        compare(t.field.height, ui.paneSingleLineControlHeight)
        t.field.forceActiveFocus()
        keyClick(Qt.Key_A)
        compare(t.field.text, "Robot_1", "read-only takes no typing")
        t.field.readOnly = false
        t.field.cursorPosition = 7
        keyClick(Qt.Key_A)
        compare(t.field.text, "Robot_1a")
    }
}
