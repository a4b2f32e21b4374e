import QtQuick
import QtTest
import vantrel
import "Frames.js" as Frames

// Text push buttons and the signal button with a stand-in signal record.
TestCase {
    id: testCase
    name: "PushAndSignalButtons"
    width: 300
    height: 160
    visible: true
    when: windowShown

    Component {
        id: focusPane
        Item {
            width: 300
            height: 80
            property alias field: field
            property alias button: button
            property var seen: []
            TextInput { id: field; width: 100; height: 20; text: "12.5"; focus: true }
            PushButton {
                id: button
                y: 30
                text: "Apply"
                onClicked: seen.push(field.activeFocus, button.activeFocus)
            }
        }
    }

    Component { id: expand; ExpandButton { text: "Add" } }

    Component {
        id: record
        QtObject {
            property int signalId: 7
            property int value: 0
            property bool autoReset: false
            property string name: "doGrip"
        }
    }

    Component {
        id: signalButton
        TSignalButton {
            id: button
            width: 160
            property var log: []
            handleSignal: function(v) { log.push("handle " + v + " at " + value + " of " + signalId) }
            onClicked: log.push("user at " + value)
        }
    }

    function pixel(item, x, y) {
        Frames.drawn(testCase, item)
        return grabImage(item).pixel(x, y)
    }

    function test_pushButton_takesTheFocusBeforeTheUsersHandler() {
        const p = createTemporaryObject(focusPane, testCase)
        p.field.forceActiveFocus()
        verify(p.field.activeFocus)
        mouseClick(p.button)
        compare(p.seen, [false, true])
        compare(p.button.height, ui.paneButtonHeight)
        compare(p.button.width, ui.paneButtonWidth)
    }

    function test_pushButton_disabledAndHoveredLooks() {
        const button = createTemporaryObject(focusPane, testCase).button
        verify(Qt.colorEqual(pixel(button, 20, 3), "#535353"))
        mouseMove(button, 20, 10)
        tryCompare(button, "hovered", true)
        verify(Qt.colorEqual(pixel(button, 20, 3), "#6F6F6F"), "the hover face")
        button.enabled = false
        verify(Qt.colorEqual(pixel(button, 20, 3), "#535353"), "no hover face while disabled")
        compare(button.contentItem.color, "#676767")
        verify(Qt.colorEqual(pixel(button, 0, 13), "#676767"), "the disabled border")
    }

    function test_expandButton_showsExpandedInEveryState() {
        const button = createTemporaryObject(expand, testCase)
        button.isExpanded = true
        verify(Qt.colorEqual(pixel(button, 20, 3), "#636363"))
        mouseMove(button, 20, 10)
        verify(Qt.colorEqual(pixel(button, 20, 3), "#636363"), "hovered")
        button.enabled = false
        verify(Qt.colorEqual(pixel(button, 20, 3), "#636363"), "disabled")
        compare(button.contentItem.color, ui.contentTextColor)
        mouseClick(button)
        compare(button.isExpanded, true, "a click leaves the flag to its user")
    }

    function test_latching_handlesFirstThenShowsTheNewValue() {
        const data = createTemporaryObject(record, testCase)
        const button = createTemporaryObject(signalButton, testCase, { sgData: data })
        const picture = findChild(button, "picture")
        compare(button.objectName, "doGrip_0")
        compare(picture.source, "qrc:/images/signal_0.svg")
        mouseClick(button)
        compare(button.log, ["handle 1 at 0 of 7", "user at 1"])
        compare(picture.source, "qrc:/images/signal_1.svg")
        compare(button.objectName, "doGrip_1")
        compare(data.value, 0, "the record is never written")
    }

    // A latched button follows its record again from the record's next change.
    function test_latching_followsTheRecordAgainAfterItsNextChange() {
        const data = createTemporaryObject(record, testCase)
        const button = createTemporaryObject(signalButton, testCase, { sgData: data })
        mouseClick(button)
        compare(button.value, 1)
        data.value = 1
        data.value = 0
        compare(button.value, 0, "the simulation reset the signal")
        compare(button.objectName, "doGrip_0")
        data.name = "doRelease"
        compare(button.objectName, "doRelease_0")
        mouseClick(button)
        compare(button.value, 1)
        const other = createTemporaryObject(record, testCase, { value: 0, name: "other" })
        button.sgData = other
        compare(button.objectName, "other_0", "a new record is followed at once")
    }

    function test_clicksSendTheOppositeValue_data() {
        return [
            { tag: "latching at 2", value: 2, autoReset: false, sent: "handle 0 at 2 of 7", shown: 0, pictureWidth: 14 },
            { tag: "auto-reset at 0", value: 0, autoReset: true, sent: "handle 1 at 0 of 7", shown: 0, pictureWidth: 0 },
            { tag: "auto-reset at 1", value: 1, autoReset: true, sent: "handle 0 at 1 of 7", shown: 1, pictureWidth: 0 }
        ]
    }

    function test_clicksSendTheOppositeValue(data) {
        const r = createTemporaryObject(record, testCase, { value: data.value, autoReset: data.autoReset })
        const button = createTemporaryObject(signalButton, testCase, { sgData: r })
        const picture = findChild(button, "picture")
        const caption = findChild(button, "caption")
        if (data.value === 2)
            compare(picture.source, "qrc:/images/signal_1.svg")
        compare(picture.width, data.pictureWidth)
        compare(caption.x, data.pictureWidth === 0 ? 20 : 34)
        mouseClick(button)
        compare(button.log[0], data.sent)
        compare(button.log.length, 2)
        compare(button.value, data.shown)
        button.textCenter = true
        compare(caption.x, (button.width - caption.width) / 2)
        button.textCenter = false
        compare(caption.x, data.pictureWidth === 0 ? 20 : 34)
    }

    function test_missingRecord_readsAsZeros_data() {
        return [ { tag: "default", sgData: undefined }, { tag: "null", sgData: null } ]
    }

    function test_missingRecord_readsAsZeros(data) {
        const button = createTemporaryObject(signalButton, testCase)
        if (data.sgData !== undefined)
            button.sgData = data.sgData
        compare([button.signalId, button.value, button.autoReset, button.text], [0, 0, false, ""])
        compare(findChild(button, "picture").source, "qrc:/images/signal_0.svg")
        mouseClick(button)
        compare(button.value, 1, "the default handler only flips the picture")
    }
}
