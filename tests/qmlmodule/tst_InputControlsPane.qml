import QtQuick
import QtTest
import vantrel
import "Frames.js" as Frames

// A pane of the number input, sliders, jog rows and tool-bar input as a
// user sees them, saved as "input-controls-pane" for a person to look at.
TestCase {
    id: testCase
    name: "InputControlsPane"
    width: 720
    height: 620
    visible: true
    when: windowShown

    Rectangle {
        id: pane
        width: 720
        height: 620
        color: ui.paneBgColor

        Column {
            x: 20
            y: 16
            width: 660
            spacing: 14

            JogJointSliderEx {
                id: jog
                width: parent.width
                titleVisible: true
            }
            JointSlider {
                width: parent.width
                text: "Joint3"
                from: -170
                to: 170
                lower: -90
                upper: 120
                pos: 45
            }
            TSliderEx {
                width: parent.width
                color: ui.paneBgColor
                text: "Speed"
                from: 0
                to: 200
                lower: 20
                upper: 150
                value: 80
            }
            Item {
                width: parent.width
                height: 50
                TSlider {
                    anchors.verticalCenter: parent.verticalCenter
                    color: ui.paneBgColor
                    from: 0
                    to: 1
                    value: 0.4375
                }
            }
            Row {
                spacing: 20
                NumberInput {
                    id: number
                    width: 200
                    height: ui.paneSingleLineControlHeight
                    bindingValue: "5"
                }
                TInputControl {
                    defaultText: "Search"
                }
            }
        }
    }

    function test_paneScreenshot() {
        jogFake.define(11, [-170, 170, -120, 120, -170, 170, -180, 180, -125, 125, -360, 360],
                       [-100, 100, -60, 90, -150, 20, -90, 90, -100, 110, -200, 200],
                       [0, 30, -45, 60, 10, 120])
        jog.objId = 11
        tryVerify(() => findChild(jog, "Joint6SpinBox") !== null)
        number.forceActiveFocus()
        tryCompare(number, "lastValue", "5.00")
        number.text = "5.01"
        verify(findChild(number, "editingPromptButton").run)
        Frames.drawn(testCase, pane)
        wait(300)
        const image = grabImage(pane)
        image.save(screenshots.path("input-controls-pane"))
    }
}
