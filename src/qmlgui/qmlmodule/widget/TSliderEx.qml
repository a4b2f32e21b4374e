import QtQuick
import QtQuick.Controls
import vantrel

// A labelled slider with a value box. Two ticks and a band mark the
// sub-range [lower, upper]; it is drawn only. The row reports the user's
// gestures and box entries and never applies a box entry itself: the owner
// moves it by writing `value`, which reports nothing.
Rectangle {
    id: sliderEx

    property alias text: sliderText.text
    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value
    property real lower: 0.0
    property real upper: 0.0
    property real step: 1.0

    signal handleHolded(double pos)
    signal handleMoved(double pos)
    signal handleReleased(double pos)
    signal inputValueChanged(double pos)

    // The marks have no place on an empty range; they hide instead of
    // standing at a division by zero.
    readonly property bool marksShown: slider.to !== slider.from

    function getValue() { return Math.round(slider.value * 100) / 100 }
    function getLeftMargin(v) { return slider.width * (v - slider.from) / (slider.to - slider.from) }

    height: ui.sliderExHeight

    EditPaneText {
        id: sliderText
        width: 40
        anchors.top: parent.top
        anchors.left: parent.left
        horizontalAlignment: Text.AlignLeft
    }

    Rectangle {
        id: sliderBar
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sliderText.right
        anchors.leftMargin: ui.paneControllerMargin
        width: sliderEx.width - 40 - 100 - 2 * ui.paneControllerMargin
        color: sliderEx.color

        Slider {
            id: slider
            objectName: "slider"
            anchors.top: parent.top
            anchors.left: parent.left
            width: parent.width

            property real lowerLimit: sliderEx.getLeftMargin(sliderEx.lower)
            property real upperLimit: sliderEx.getLeftMargin(sliderEx.upper)

            onPressedChanged: pressed ? sliderEx.handleHolded(value) : sliderEx.handleReleased(value)
            onMoved: sliderEx.handleMoved(value)

            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: slider.width
                implicitHeight: ui.sliderBgHeight
                width: slider.availableWidth
                height: ui.sliderBgHeight
                color: "#474747"

                Rectangle {
                    objectName: "lowerTick"
                    visible: sliderEx.marksShown
                    width: Math.ceil(ui.sliderSglineWidth)
                    height: Math.ceil(ui.sliderSglineHeight)
                    anchors.bottom: parent.bottom
                    x: slider.leftPadding + slider.lowerLimit
                    color: ui.sliderBgColor
                }
                Rectangle {
                    objectName: "upperTick"
                    visible: sliderEx.marksShown
                    width: Math.ceil(ui.sliderSglineWidth)
                    height: Math.ceil(ui.sliderSglineHeight)
                    anchors.bottom: parent.bottom
                    x: slider.leftPadding + slider.upperLimit
                    color: ui.sliderBgColor
                }
                Rectangle {
                    objectName: "band"
                    visible: sliderEx.marksShown && width > 0
                    height: 2
                    anchors.bottom: parent.bottom
                    x: slider.leftPadding + slider.lowerLimit
                    width: slider.upperLimit - slider.lowerLimit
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

        Rectangle {
            id: texts
            anchors.top: slider.bottom
            anchors.topMargin: 6
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            width: slider.width
            color: sliderEx.color
            visible: true

            EditPaneText {
                id: fromText
                objectName: "fromText"
                visible: sliderEx.marksShown
                height: parent.height
                x: slider.leftPadding + slider.lowerLimit
                anchors.verticalCenter: parent.verticalCenter
                color: ui.contentTextColor
                font.pixelSize: sliderText.font.pixelSize - 2
                text: sliderEx.lower.toFixed(2)
            }
            Rectangle {
                visible: sliderEx.marksShown
                height: parent.height
                width: toText.implicitWidth + 5
                x: slider.leftPadding + slider.upperLimit - width
                color: ui.paneBgColor

                EditPaneText {
                    id: toText
                    objectName: "toText"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    color: ui.contentTextColor
                    font.pixelSize: sliderText.font.pixelSize - 2
                    text: sliderEx.upper.toFixed(2)
                }
            }
        }
    }

    TSpinBox {
        id: sliderEx_SpinBox
        objectName: sliderEx.text + "SpinBox"
        anchors.top: parent.top
        anchors.left: sliderBar.right
        anchors.leftMargin: ui.paneControllerMargin
        width: 100
        height: ui.paneSingleLineControlHeight
        bind: Number(slider.value.toFixed(2))
        from: slider.from
        to: slider.to
        immediately: false
        step: sliderEx.step
        tryValue: function(v) { sliderEx.inputValueChanged(v) }
    }
}
