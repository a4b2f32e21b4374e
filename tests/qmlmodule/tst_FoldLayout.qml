import QtQuick
import QtQuick.Layouts
import QtTest
import vantrel

// Heights, the title bar, and how the user folds a section.
TestCase {
    id: testCase
    name: "FoldLayout"
    width: 300
    height: 400
    visible: true
    when: windowShown

    readonly property int m: ui.paneUnderTextMargin

    Component {
        id: stack
        Rectangle {
            width: 280
            height: 400
            color: ui.paneBgColor
            property alias first: first
            property alias second: second
            property bool ownerWantsOpen: true
            FoldLayout {
                id: first
                title: "Cut Range"
                expanded: parent.ownerWantsOpen
                Rectangle { Layout.fillWidth: true; implicitHeight: 100; color: "#505050" }
            }
            FoldLayout {
                id: second
                anchors.top: first.bottom
                title: "Stepover"
                Rectangle { Layout.fillWidth: true; implicitHeight: 40; color: "#505050" }
            }
        }
    }

    function part(section, name) { return findChild(section, name) }

    function test_heights_expandedFoldedHidden() {
        const s = createTemporaryObject(stack, testCase)
        const first = s.first
        compare(first.state, "expanded")
        compare(part(first, "titleRect").height, 30)
        compare(part(first, "contentContainer").height, 100 + m)
        compare(part(first, "contentContainer").y, 30 + m, "under the bar, the extra height below")
        compare(first.height, 30 + (100 + m) + m + 10)
        compare(part(first, "line").visible, false)
        compare(s.second.y, first.height, "the next section starts under it")

        first.expanded = false
        compare(first.state, "collapsed")
        compare(first.height, 31)
        compare(part(first, "contentContainer").visible, false)
        compare(part(first, "line").visible, true)
        compare(s.second.y, 31, "the section below moved up")

        first.visible = false
        compare(first.state, "invisible")
        compare(first.height, 0)
        compare(s.second.y, 0)
        first.visible = true
        compare(first.height, 31, "shown again, still folded")

        // Hidden through an ancestor, and back with its expanded height.
        first.expanded = true
        s.visible = false
        compare(first.height, 0)
        s.visible = true
        compare(first.height, 30 + 100 + 2 * m + 10)
    }

    function test_lookOfTheBar() {
        const first = createTemporaryObject(stack, testCase).first
        const bar = part(first, "titleRect")
        verify(Qt.colorEqual(bar.color, "#3C3C3C"))
        verify(Qt.colorEqual(part(first, "line").color, "#343434"))
        compare(part(first, "titleText").text, "Cut Range")
        compare(part(first, "titleText").x, ui.paneLeftMargin)
        const button = part(first, "foldButton")
        compare([button.width, button.height], [16, 16])
        compare(button.x + button.width, bar.width - ui.paneRightMargin)
        compare(button.source, "qrc:/images/collapse_tree.svg")
        first.expanded = false
        compare(button.source, "qrc:/images/expand_tree.svg")
        first.highlightTitle = false
        verify(Qt.colorEqual(bar.color, ui.paneBgColor))
        verify(Qt.colorEqual(part(first, "line").color, ui.paneBgColor))
        first.title = ""
        compare(bar.visible, true, "an empty title keeps the bar and its button")
        compare(button.visible, true)
    }

    function test_userToggles_doubleClickAndButton_notWhileDisabled() {
        const s = createTemporaryObject(stack, testCase)
        const first = s.first
        mouseDoubleClickSequence(part(first, "titleArea"), 60, 15)
        compare(first.expanded, false)
        mouseClick(part(first, "foldButton"))
        compare(first.expanded, true)

        first.enabled = false
        verify(Qt.colorEqual(part(first, "titleText").color, ui.disabledTextColor))
        mouseDoubleClickSequence(part(first, "titleArea"), 60, 15)
        mouseClick(part(first, "foldButton"))
        compare(first.expanded, true, "a disabled section does not fold")
    }

    // A pane made on a section resolves its children's unqualified names on
    // the section first: the section adds none of its own.
    function test_paneOnASection_findsNoNamesOfTheSection() {
        const pane = Qt.createQmlObject('import QtQuick; import vantrel; FoldLayout { '
            + 'readonly property var seen: [typeof toggle, typeof contentMargin, typeof titleHeight] }', testCase)
        compare(pane.seen, ["undefined", "undefined", "undefined"])
        pane.destroy()
    }

    function test_userToggle_replacesTheOwnersBinding() {
        const s = createTemporaryObject(stack, testCase)
        s.ownerWantsOpen = false
        compare(s.first.expanded, false, "the owner's binding holds until the user acts")
        mouseClick(part(s.first, "foldButton"))
        compare(s.first.expanded, true)
        s.ownerWantsOpen = true
        s.ownerWantsOpen = false
        compare(s.first.expanded, true, "the binding is gone")
    }

    function test_withoutFolding_noBar() {
        const first = createTemporaryObject(stack, testCase).first
        first.foldEnabled = false
        const bar = part(first, "titleRect")
        compare(bar.visible, false)
        compare(bar.height, 0)
        compare(first.height, 100 + 2 * m + 10)
        first.expanded = false
        compare(first.height, 1)
        compare(part(first, "line").visible, true)
    }

    Component {
        id: filledColumn
        ColumnLayout {
            width: 280
            height: 300
            property alias section: section
            FoldLayout {
                id: section
                fillHeight: true
                Layout.fillHeight: true
                Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; implicitHeight: 60; color: "#505050" }
            }
        }
    }

    Component {
        id: plainColumn
        ColumnLayout {
            width: 280
            height: 300
            property alias section: section
            FoldLayout {
                id: section
                Rectangle { Layout.fillWidth: true; implicitHeight: 50; color: "#505050" }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 20 }
        }
    }

    function test_inAParentColumn_asksItsOwnHeight() {
        const section = createTemporaryObject(plainColumn, testCase).section
        compare(section.height, 30 + (50 + m) + m + 10, "neither stretched nor short of its bottom margin")
        section.expanded = false
        compare(section.height, 31)
    }

    function test_fillHeight_takesWhatTheLayoutGives() {
        const column = createTemporaryObject(filledColumn, testCase)
        const section = column.section
        compare(section.state, "expandedFill")
        compare(section.Layout.preferredHeight, 30 + 60 + m + 10)
        compare(section.height, 300)
        const content = part(section, "contentLayout")
        const area = part(section, "contentContainer")
        compare(content.height, area.height, "the column reaches the area's bottom")
        section.expanded = false
        compare(section.Layout.preferredHeight, -1, "folded, back to the layout's default")
        compare(section.height, 31)
    }
}
