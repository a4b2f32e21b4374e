import QtQuick

// One axis of the optimisation chart: a line with ticks every `step`,
// labels on every `labelInterval`-th tick and a marker that follows the
// pointer. The vertical axis counts from the bottom.
Item {
    id: axis

    required property bool isVertical
    required property real min
    required property real max
    required property real step
    property int labelInterval: 1
    property bool markerVisible: false
    property real markerPosition: 0

    readonly property real length: isVertical ? height : width
    readonly property real scale: length / Math.max(max - min, 1e-9)
    readonly property int tickCount: step > 0 ? Math.floor((max - min) / step) : 0

    function offsetOf(value) {
        var offset = (value - min) * scale
        return isVertical ? length - offset : offset
    }

    Rectangle {
        color: "#666666"
        x: axis.isVertical ? axis.width - 1 : 0
        width: axis.isVertical ? 1 : axis.width
        height: axis.isVertical ? axis.height : 1
    }

    Repeater {
        model: axis.tickCount + 1
        Item {
            readonly property real value: axis.min + index * axis.step
            readonly property real offset: axis.offsetOf(value)
            Rectangle {
                color: "#666666"
                x: axis.isVertical ? axis.width - 20 : offset
                y: axis.isVertical ? offset : 0
                width: axis.isVertical ? 20 : 1
                height: axis.isVertical ? 1 : 20
            }
            Text {
                visible: index % Math.max(axis.labelInterval, 1) === 0
                text: Math.round(value * 10) / 10
                color: "#DDDDDD"
                font.pixelSize: 14
                rotation: axis.isVertical ? -90 : 0
                x: axis.isVertical ? axis.width - 20 - height - 2 - (width - height) / 2 : offset - width / 2
                y: axis.isVertical ? offset - height / 2 : 22
            }
        }
    }

    Rectangle {
        objectName: "axisMarker"
        visible: axis.markerVisible
        color: "white"
        readonly property real offset: Math.min(axis.length - 1, Math.max(1, axis.offsetOf(axis.markerPosition)))
        width: axis.isVertical ? 8 : 2
        height: axis.isVertical ? 2 : 8
        x: axis.isVertical ? axis.width - 8 : offset - 1
        y: axis.isVertical ? offset - 1 : 0
    }
}
