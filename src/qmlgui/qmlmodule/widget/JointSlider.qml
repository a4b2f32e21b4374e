import QtQuick
import QtQuick.Controls
import vantrel

// One row of a joint jog panel. It takes the joint's value through `pos`,
// reports press, move, release and box entries, and ignores `pos` while its
// handle is held so that the mechanism's feedback never pulls the handle
// away from the pointer. Its range marks freeze while they would stand
// 80 px apart or closer.
Item {
    id: jointSlider

    property alias text: jointName.text
    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value
    property real lower: 0.0
    property real upper: 0.0
    property real step: 1.0
    property real pos: 0.0
    property bool isHolded: false

    signal handleHolded(double pos)
    signal handleMoved(double pos)
    signal handleReleased(double pos)
    signal inputValueChanged(double pos)

    function getXPosition(v) { return slider.width * (v - slider.from) / (slider.to - slider.from) }

    height: ui.jointSliderHeight

    onPosChanged: if (!isHolded) slider.value = pos

    NormalText {
        id: jointName
        width: 40
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    Rectangle {
        id: sliderBar
        height: parent.height
        anchors.left: jointName.right
        anchors.leftMargin: ui.paneLeftMargin
        anchors.right: spinBox.left
        anchors.rightMargin: ui.paneRightMargin
        color: ui.paneBgColor

        Slider {
            id: slider
            objectName: "slider"
            width: parent.width
            anchors.top: parent.top

            property real lowerLimit: jointSlider.getXPosition(jointSlider.lower)
            property real upperLimit: jointSlider.getXPosition(jointSlider.upper)
            property int minLength: 80
            property real axisLength: upperLimit - lowerLimit
            property real lowerPointX: leftPadding + lowerLimit
            property real upperPointX: leftPadding + upperLimit

            // Marks follow the limits only while they stand far enough apart.
            // One write of `from` or `to` moves both limits, and this runs as the
            // first of them changes: the places are worked out from the row's
            // present state, never from one new limit and one stale one.
            function placeMarks() {
                const lowerX = leftPadding + jointSlider.getXPosition(jointSlider.lower)
                const upperX = leftPadding + jointSlider.getXPosition(jointSlider.upper)
                if (upperX - lowerX > minLength) {
                    fromPoint.x = lowerX
                    toPoint.x = upperX
                    band.x = lowerX
                    band.width = upperX - lowerX
                } else {
                    band.width = minLength
                }
            }
            onLowerPointXChanged: placeMarks()
            onUpperPointXChanged: placeMarks()
            onAxisLengthChanged: placeMarks()
            Component.onCompleted: placeMarks()

            onPressedChanged: {
                if (pressed) {
                    jointSlider.handleHolded(value)
                    jointSlider.isHolded = true
                } else {
                    jointSlider.handleReleased(value)
                    jointSlider.isHolded = false
                }
            }
            onMoved: jointSlider.handleMoved(value)

            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: slider.width
                implicitHeight: ui.sliderBgHeight
                width: slider.availableWidth
                height: ui.sliderBgHeight
                color: "#474747"

                Rectangle {
                    id: fromPoint
                    objectName: "fromPoint"
                    width: ui.sliderSglineWidth
                    height: ui.sliderSglineHeight
                    anchors.bottom: parent.bottom
                    color: ui.sliderBgColor
                }
                Rectangle {
                    id: toPoint
                    objectName: "toPoint"
                    width: ui.sliderSglineWidth
                    height: ui.sliderSglineHeight
                    anchors.bottom: parent.bottom
                    color: ui.sliderBgColor
                }
                Rectangle {
                    id: band
                    objectName: "band"
                    height: 2
                    anchors.bottom: parent.bottom
                    color: ui.sliderBgColor
                }
            }

            handle: Rectangle {
                objectName: "handle"
                implicitWidth: ui.sliderHandleWidth
                implicitHeight: ui.sliderHandleHeight
                radius: ui.sliderHandleRadius
                color: ui.sliderHandleColor
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
            }
        }

        NormalText {
            id: fromText
            objectName: "fromText"
            anchors.top: slider.bottom
            x: fromPoint.x
            color: ui.contentTextColor
            font.pixelSize: jointName.font.pixelSize - 2
            text: jointSlider.lower.toFixed(2)
        }
        NormalText {
            id: toText
            objectName: "toText"
            anchors.top: slider.bottom
            x: toPoint.x - width
            color: ui.contentTextColor
            font.pixelSize: jointName.font.pixelSize - 2
            text: jointSlider.upper.toFixed(2)
        }
    }

    TSpinBox {
        id: spinBox
        objectName: jointSlider.text + "SpinBox"
        width: 100
        height: ui.paneSingleLineControlHeight
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        bind: Number(slider.value.toFixed(2))
        from: slider.from
        to: slider.to
        immediately: false
        step: jointSlider.step
        tryValue: function(v) { jointSlider.inputValueChanged(v) }
    }
}
