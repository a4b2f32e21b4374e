import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// Every text, button, selection input and radio or check item enabled,
// disabled, hovered and checked, saved as "widget-gallery" for a person to
// look at. The hovered column holds pictures taken while the pointer was on
// each item in turn.
TestCase {
    id: testCase
    name: "WidgetGallery"
    width: 860
    height: 800
    visible: true
    when: windowShown

    readonly property var columns: ["enabled", "disabled", "hovered", "checked"]
    readonly property var rows: [
        { label: "NormalText", component: normalText, checked: {} },
        { label: "HighLightText", component: highLightText, checked: {} },
        { label: "TRichText", component: richText, checked: {} },
        { label: "TabButtonText", component: tabText, checked: { isActive: true } },
        { label: "IconButton", component: iconButton, checked: { checked: true } },
        { label: "IconButton list row", component: rowIconButton, checked: { checked: true } },
        { label: "IconButtonEx", component: iconButtonEx, checked: { checked: true } },
        { label: "CheckButton", component: checkButton, checked: { checked: true } },
        { label: "PressButton", component: pressButton, checked: { checked: true } },
        { label: "GeometryButton", component: geometryButton, checked: { checked: true } },
        { label: "PushButton", component: pushButton, checked: {} },
        { label: "ExpandButton", component: expandButton, checked: { isExpanded: true } },
        { label: "TSignalButton", component: signalButton, checked: { sgData: { signalId: 3, value: 1, autoReset: false, name: "doGrip" } } },
        { label: "TSignalButton reset", component: resetSignalButton, checked: { textCenter: true } },
        { label: "SelectionInput", component: selectionInput, checked: { checked: true } },
        { label: "TRadioButtonEx", component: radioEx, checked: { checked: true } },
        { label: "TRadioButtonEx2", component: radioEx2, checked: { checked: true } },
        { label: "TCheckText", component: checkText, checked: { checked: true } }
    ]

    Component { id: normalText; NormalText { text: "Faces to machine"; textColor: "#FF6B6B" } }
    Component { id: highLightText; HighLightText { text: "Tool-bar title" } }
    Component { id: richText; TRichText { width: 100; text: "Roughness of the top face" } }
    Component { id: tabText; TabButtonText { width: 120; text: "Station1*" } }
    Component { id: iconButton; IconButton { width: 26; height: 26; source: "qrc:/images/remove_scenario.svg"; tips: "Remove" } }
    Component { id: rowIconButton; IconButton { width: 26; height: 26; bgcolor: "transparent"; fillParent: true; source: "qrc:/images/reverse_curve.svg" } }
    Component { id: iconButtonEx; IconButtonEx { width: 26; height: 26; source: "qrc:/images/rename_scenario.svg" } }
    Component { id: checkButton; CheckButton { width: 30; height: 30; checkable: true; source: "qrc:/images/signal_1.svg"; tips: "Teach" } }
    Component { id: pressButton; PressButton { width: 30; height: 30; source: "qrc:/images/plugin_item.svg"; tips: "Next Instruction" } }
    Component { id: geometryButton; GeometryButton { width: 30; height: 30; source: "qrc:/images/signal_0.svg" } }
    Component { id: pushButton; PushButton { text: "Apply" } }
    Component { id: expandButton; ExpandButton { text: "Add" } }
    Component { id: signalButton; TSignalButton { width: 150; sgData: ({ signalId: 3, value: 0, autoReset: false, name: "doGrip" }) } }
    Component { id: resetSignalButton; TSignalButton { width: 150; sgData: ({ signalId: 4, value: 0, autoReset: true, name: "diStart" }) } }
    Component { id: selectionInput; SelectionInput { width: 160; text: "2 Faces"; clearBtnVisible: true } }
    Component { id: radioEx; TRadioButtonEx { text: "+U" } }
    Component { id: radioEx2; TRadioButtonEx2 { text: "RX" } }
    Component { id: checkText; TCheckText { width: 170; text: "Body_1" } }

    Rectangle {
        id: sheet
        anchors.fill: parent
        color: ui.paneBgColor

        Column {
            x: 10
            y: 4
            spacing: 3
            Row {
                Item { width: 160; height: 20 }
                Repeater {
                    model: testCase.columns
                    Text { width: 170; height: 20; color: ui.contentTextColor; text: modelData }
                }
            }
            Repeater {
                id: rowRepeater
                model: testCase.rows
                Row {
                    property var cells: [c0, c1, c2, c3]
                    Text { width: 160; height: 38; color: ui.contentTextColor; verticalAlignment: Text.AlignVCenter; text: modelData.label }
                    Item { id: c0; width: 170; height: 38 }
                    Item { id: c1; width: 170; height: 38 }
                    Item { id: c2; width: 170; height: 38 }
                    Item { id: c3; width: 170; height: 38 }
                }
            }
        }
    }

    Component { id: snapshot; Image { anchors.fill: parent } }

    function test_gallery() {
        const hovered = []
        for (let r = 0; r < testCase.rows.length; ++r) {
            const spec = testCase.rows[r]
            const row = rowRepeater.itemAt(r)
            for (let c = 0; c < 4; ++c) {
                const item = spec.component.createObject(row.cells[c])
                verify(item, spec.label)
                item.anchors.verticalCenter = row.cells[c].verticalCenter
                if (c === 1)
                    item.enabled = false
                if (c === 3)
                    for (const key in spec.checked)
                        item[key] = spec.checked[key]
                if (c === 2)
                    hovered.push(item)
            }
        }
        Frames.drawn(testCase, sheet)
        // One item at a time is under the pointer: picture each while hovered.
        for (const item of hovered) {
            mouseMove(item, Math.min(item.width / 2, 20), item.height / 2)
            Frames.drawn(testCase, sheet)
            let url = ""
            item.parent.grabToImage(function(result) { url = result.url })
            tryVerify(function() { return url !== "" })
            snapshot.createObject(item.parent, { source: url })
        }
        mouseMove(sheet, sheet.width - 2, sheet.height - 2)
        const image = Frames.drawn(testCase, sheet)
        image.save(screenshots.path("widget-gallery"))
    }
}
