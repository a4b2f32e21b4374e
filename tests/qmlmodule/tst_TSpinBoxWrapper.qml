import QtQuick
import QtTest
import vantrel
import "Frames.js" as Frames

// The wrapper as a QML control drives it: declared properties, a try
// function written in QML, and what its input shows.
TestCase {
    id: testCase
    name: "TSpinBoxWrapper"
    width: 240
    height: 80
    visible: true
    when: windowShown

    Component {
        id: control
        TSpinBoxWrapper {
            id: wrapper
            width: 200
            height: 26
            decimals: 1
            from: 0
            to: 10
            step: 0.5
            snapToStep: true
            immediately: false
            tryValue: function(v) { wrapper.value = v }
            Rectangle {
                anchors.fill: parent
                color: "#1e2126"
                border.color: wrapper.selected ? "#EF7E19" : "#3a404a"
                TextInput {
                    objectName: "input"
                    property real editingValue
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    verticalAlignment: TextInput.AlignVCenter
                    color: "#d7dce2"
                    text: editingValue.toFixed(wrapper.decimals)
                }
            }
        }
    }

    function test_declaredControl_snapsAndCommitsThroughItsTryFunction() {
        const spinBox = createTemporaryObject(control, testCase)
        verify(spinBox)
        const changes = signalSpy.createObject(testCase, { target: spinBox, signalName: "valueChanged" })
        spinBox.value = 3.3
        compare(spinBox.value, 3.5)
        compare(changes.count, 1)
        spinBox.value = 11
        compare(spinBox.value, 3.5, "a value above the range is dropped")
        const input = findChild(spinBox, "input")
        compare(input.text, "3.5")
        spinBox.selected = true
        const image = Frames.drawn(testCase, spinBox)
        image.save(screenshots.path("spin-box-wrapper"))
        verify(image.pixel(0, 13) !== image.pixel(100, 13), "the selected border is drawn")
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
