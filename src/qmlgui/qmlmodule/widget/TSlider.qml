import QtQuick
import QtQuick.Controls
import vantrel

// A plain slider for continuous values: a badge over the handle shows the
// value to two decimals, the ends are printed below, the wheel fine-tunes
// by a hundredth of the range rounded down to a power of ten. It never
// writes a model; owners write back from their value-changed handler.
Rectangle {
    id: control

    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value

    function getValue() { return Math.round(slider.value * 100) / 100 }

    width: sliderRect.width
    height: sliderRect.height

    Rectangle {
        id: sliderRect
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: 14
        width: slider.width
        height: slider.height + texts.height
        color: control.color

        // Beneath the slider: presses reach the slider, wheel events land here.
        MouseArea {
            objectName: "wheelArea"
            anchors.fill: parent
            propagateComposedEvents: true
            acceptedButtons: Qt.NoButton
            onWheel: (wheel) => {
                const step = Math.pow(10, Math.floor(Math.log10(slider.to - slider.from) - 2))
                const s = wheel.angleDelta.y > 0 ? 1 : wheel.angleDelta.y < 0 ? -1 : 0
                slider.value = slider.value + (isFinite(step) ? step * s : 0)
                wheel.accepted = true
            }
        }

        Slider {
            id: slider
            objectName: "slider"
            anchors.top: parent.top

            background: Rectangle {
                implicitWidth: 188
                implicitHeight: 2
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: implicitHeight
                radius: 1
                color: "#383838"
            }

            handle: Rectangle {
                id: sliderHandle
                objectName: "sliderHandle"
                implicitWidth: 12
                implicitHeight: 12
                radius: 6
                color: "#D8D8D8"
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2

                Rectangle {
                    objectName: "badge"
                    height: 13
                    width: valueText.width + 10
                    radius: 3
                    color: "#D8D8D8"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.top
                    anchors.bottomMargin: 5

                    NormalText {
                        id: valueText
                        objectName: "valueText"
                        anchors.top: parent.top
                        anchors.horizontalCenter: parent.horizontalCenter
                        textColor: "#333333"
                        color: "#333333"
                        text: String(control.getValue())
                    }
                }
            }
        }

        Rectangle {
            id: texts
            anchors.top: slider.bottom
            anchors.topMargin: 3
            anchors.left: parent.left
            width: slider.width
            color: control.color

            NormalText {
                id: fromText
                objectName: "fromText"
                anchors.left: parent.left
                height: parent.height
                text: String(slider.from)
            }
            NormalText {
                id: toText
                objectName: "toText"
                anchors.right: parent.right
                height: parent.height
                text: String(slider.to)
            }
        }
    }
}
