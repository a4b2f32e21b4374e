import QtQuick
import QtQuick.Controls
import vantrel
import "ChartPaging.js" as Paging

// The signal analyzer's chart: the line chart model's series over simulation
// time on Qt Quick canvases. While a run is recorded each tick adds one
// segment per series on the incremental canvas; full repaints go to a canvas
// of their own and start at the current page.
Item {
    id: chart

    property var model: null
    property bool showGrid: true
    property color axisColor: "#000000"
    property color gridColor: "#676767"
    property color crossHairsColor: "#F8D5B5"
    property real controlRecLeftMargin: 0
    property bool controlRecEnabled: true
    // Why the controls are off; the owner says when they are.
    property string controlRecOffTip: ""

    readonly property real dataAreaHMargin: 40
    readonly property real dataAreaVMargin: ui.paneSingleLineControlHeight
    readonly property real lenOfTickMark: 5
    readonly property string labelFont: "10px sans-serif"
    readonly property real controlHeight: ui.paneSingleLineControlHeight

    // View state.
    property real displayRange: 10
    property real ratioX: 1
    property real ratioY: 1
    property int restoreCount: 0
    property real offset: 0
    property real logicalWidth: dataArea.width
    property var lastPoints: ({})
    property bool autoPos: true
    property real time: 0
    property real zoomEnd: 0
    property bool zooming: false
    readonly property bool liveData: liveBox.checked

    readonly property var axisX: model ? model.axisX : null
    readonly property var axisY: model ? model.axisY : null
    readonly property var seriesList: model ? model.lineSeriesList : []

    function computeRatioX() {
        if (!axisX)
            return
        ratioX = dataArea.width / displayRange
        logicalWidth = axisX.upper > displayRange ? axisX.upper * ratioX + 2 * dataAreaHMargin : chart.width
    }
    function computeRatioY() {
        if (!axisY || axisY.upper <= axisY.lower)
            return
        ratioY = (yAxisCanvas.height - 2 * dataAreaVMargin) / (axisY.upper - axisY.lower)
    }
    function toX(px) { return (px - restoreCount * displayRange) * ratioX }
    function toY(py) { return dataAreaVMargin + (axisY.upper - py) * ratioY }
    function repaintAll() {
        computeRatioX()
        computeRatioY()
        xAxisCanvas.requestPaint()
        yAxisCanvas.requestPaint()
        incrementalCanvas.clear()
        fullCanvas.requestPaint()
    }
    function setPage(count) {
        if (count === restoreCount)
            return
        restoreCount = count
        incrementalCanvas.clear()
        fullCanvas.requestPaint()
        xAxisCanvas.requestPaint()
    }

    onWidthChanged: repaintAll()
    onHeightChanged: repaintAll()
    Component.onCompleted: repaintAll()

    Connections {
        target: chart.model
        function onAxisXChanged() {
            chart.computeRatioX()
            xAxisCanvas.requestPaint()
        }
        function onAxisYChanged() {
            chart.computeRatioY()
            yAxisCanvas.requestPaint()
        }
        function onLineSeriesListChanged(needRepaint) {
            chart.displayRange = 10
            chart.autoPos = true
            chart.computeRatioX()
            if (needRepaint) {
                incrementalCanvas.clear()
                fullCanvas.requestPaint()
                xAxisCanvas.requestPaint()
                yAxisCanvas.requestPaint()
                return
            }
            if (Object.keys(chart.lastPoints).length === 0) {
                const last = {}
                for (const entry of chart.seriesList) {
                    const points = entry.lineseries.points
                    if (points.length > 0)
                        last[entry.id] = points.length - 1
                }
                chart.lastPoints = last
            }
            incrementalCanvas.requestPaint()
        }
        function onTimeLinePosChanged(pos) {
            chart.time = pos
            if (pos < 0.02) {
                chart.offset = 0
                chart.setPage(0)
                chart.lastPoints = {}
            }
            const count = chart.liveData ? Paging.livePage(pos, chart.displayRange, chart.restoreCount)
                                         : Paging.staticPage(pos, chart.displayRange, chart.restoreCount)
            chart.offset = Paging.shift(pos, chart.displayRange, count, chart.offset)
            chart.setPage(count)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#9A9A9A"
    }

    // The Y axis with the horizontal grid, over the whole height below the controls.
    Canvas {
        id: yAxisCanvas
        y: chart.controlHeight
        width: chart.width
        height: chart.height - chart.controlHeight
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!chart.axisY || chart.axisY.step <= 0)
                return
            const m = chart.dataAreaVMargin
            ctx.strokeStyle = chart.axisColor
            ctx.fillStyle = chart.axisColor
            ctx.font = chart.labelFont
            ctx.lineWidth = 1
            ctx.beginPath()
            ctx.moveTo(chart.dataAreaHMargin, m)
            ctx.lineTo(chart.dataAreaHMargin, height - m)
            ctx.stroke()
            const steps = Math.round((chart.axisY.upper - chart.axisY.lower) / chart.axisY.step)
            ctx.textAlign = "right"
            for (const j of Paging.yTicks(steps, chart.axisY.step * chart.ratioY, 40)) {
                const y = m + j * chart.axisY.step * chart.ratioY
                ctx.beginPath()
                ctx.moveTo(chart.dataAreaHMargin - chart.lenOfTickMark, y)
                ctx.lineTo(chart.dataAreaHMargin, y)
                ctx.stroke()
                ctx.fillText((chart.axisY.upper - j * chart.axisY.step).toFixed(chart.axisY.fractionDigits),
                             chart.dataAreaHMargin - chart.lenOfTickMark - 2, y + 4)
                if (chart.showGrid && j < steps) {
                    ctx.strokeStyle = chart.gridColor
                    ctx.beginPath()
                    ctx.moveTo(chart.dataAreaHMargin, y)
                    ctx.lineTo(width - chart.dataAreaHMargin, y)
                    ctx.stroke()
                    ctx.strokeStyle = chart.axisColor
                }
            }
        }
    }

    // The data area: the X axis and both curve canvases, shifted by the offset.
    Item {
        id: dataArea
        objectName: "chartDataArea"
        x: chart.dataAreaHMargin
        y: chart.controlHeight
        width: Math.max(1, chart.width - 2 * chart.dataAreaHMargin)
        height: chart.height - chart.controlHeight
        clip: true

        Canvas {
            id: xAxisCanvas
            x: -chart.offset * chart.ratioX
            width: dataArea.width * 2
            height: dataArea.height
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                if (!chart.axisX)
                    return
                const bottom = height - chart.dataAreaVMargin
                ctx.strokeStyle = chart.axisColor
                ctx.fillStyle = chart.axisColor
                ctx.font = chart.labelFont
                ctx.lineWidth = 1
                ctx.beginPath()
                ctx.moveTo(0, bottom)
                ctx.lineTo(Math.min(width, chart.logicalWidth), bottom)
                ctx.stroke()
                let lastX = -1e9
                for (let i = 0; i <= 2 * chart.displayRange; i += 1) {
                    const x = i * chart.ratioX
                    if (i > 0 && x - lastX < chart.dataAreaHMargin)
                        continue
                    lastX = x
                    ctx.beginPath()
                    ctx.moveTo(x, bottom)
                    ctx.lineTo(x, bottom + chart.lenOfTickMark)
                    ctx.stroke()
                    ctx.textAlign = i === 0 ? "left" : "center"
                    const label = chart.axisX.lower + chart.restoreCount * chart.displayRange + i
                    ctx.fillText(label.toFixed(chart.axisX.fractionDigits), x, bottom + chart.lenOfTickMark + 11)
                    if (chart.showGrid && i > 0) {
                        ctx.strokeStyle = chart.gridColor
                        ctx.beginPath()
                        ctx.moveTo(x, bottom)
                        ctx.lineTo(x, chart.dataAreaVMargin)
                        ctx.stroke()
                        ctx.strokeStyle = chart.axisColor
                    }
                }
            }
        }

        // One segment per visible series and recorded tick.
        Canvas {
            id: incrementalCanvas
            objectName: "incrementalCanvas"
            x: xAxisCanvas.x
            width: xAxisCanvas.width
            height: dataArea.height
            property bool clearing: false
            function clear() {
                clearing = true
                requestPaint()
            }
            onPaint: {
                const ctx = getContext("2d")
                if (clearing) {
                    ctx.reset()
                    clearing = false
                    return
                }
                if (!chart.liveData || !chart.axisY || Object.keys(chart.lastPoints).length === 0)
                    return
                const last = chart.lastPoints
                for (const entry of chart.seriesList) {
                    const series = entry.lineseries
                    if (!series.visible)
                        continue
                    const points = series.points
                    if (points.length < 2)
                        continue
                    // Every point since the last one drawn: a paint may come
                    // after several samples.
                    const newest = points.length - 1
                    const drawn = last[entry.id]
                    const from = drawn !== undefined && drawn < newest ? drawn : newest - 1
                    if (drawn === newest)
                        continue
                    ctx.strokeStyle = series.color
                    ctx.lineWidth = series.width
                    ctx.beginPath()
                    ctx.moveTo(chart.toX(points[from].x), chart.toY(points[from].y))
                    for (let k = from + 1; k <= newest; ++k)
                        ctx.lineTo(chart.toX(points[k].x), chart.toY(points[k].y))
                    ctx.stroke()
                    last[entry.id] = newest
                }
            }
        }

        // Every visible series from the first point of the current page.
        Canvas {
            id: fullCanvas
            objectName: "fullCanvas"
            x: xAxisCanvas.x
            width: xAxisCanvas.width
            height: dataArea.height
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                if (!chart.axisY)
                    return
                const first = chart.restoreCount === 0 ? 0
                                                       : Math.floor(chart.restoreCount * chart.displayRange / 0.02)
                for (const entry of chart.seriesList) {
                    const series = entry.lineseries
                    if (!series.visible)
                        continue
                    const points = series.points
                    if (points.length <= first)
                        continue
                    ctx.strokeStyle = series.color
                    ctx.lineWidth = series.width
                    ctx.beginPath()
                    ctx.moveTo(chart.toX(points[first].x), chart.toY(points[first].y))
                    for (let k = first + 1; k < points.length; ++k)
                        ctx.lineTo(chart.toX(points[k].x), chart.toY(points[k].y))
                    ctx.stroke()
                }
            }
        }
    }

    // The time line.
    Rectangle {
        id: timeLine
        objectName: "chartTimeLine"
        readonly property real px: Math.min(chart.dataAreaHMargin + (chart.time - chart.offset) * chart.ratioX,
                                            chart.width - chart.dataAreaHMargin)
        x: px
        y: chart.controlHeight + chart.dataAreaVMargin
        width: 1
        height: Math.max(0, chart.height - chart.controlHeight - 2 * chart.dataAreaVMargin)
        color: chart.axisColor
        visible: px > chart.dataAreaHMargin
    }

    // The cross-hairs under the mouse.
    Canvas {
        id: crossCanvas
        x: dataArea.x
        y: dataArea.y
        width: dataArea.width
        height: dataArea.height
        property real mx: -1
        property real my: -1
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!crossBox.checked || mx < 0)
                return
            ctx.strokeStyle = chart.crossHairsColor
            ctx.lineWidth = 1
            ctx.setLineDash([5, 5])
            ctx.beginPath()
            ctx.moveTo(0, my)
            ctx.lineTo(width, my)
            ctx.moveTo(mx, 0)
            ctx.lineTo(mx, height)
            ctx.stroke()
        }
    }

    MouseArea {
        id: mouse
        y: chart.controlHeight
        width: chart.width
        height: chart.height - chart.controlHeight
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onPositionChanged: (m) => {
            const inside = m.x > chart.dataAreaHMargin && m.x < chart.width - chart.dataAreaHMargin
            crossCanvas.mx = inside ? m.x - chart.dataAreaHMargin : -1
            crossCanvas.my = m.y
            crossCanvas.requestPaint()
        }
        onExited: {
            crossCanvas.mx = -1
            crossCanvas.requestPaint()
        }
        onWheel: (wheel) => {
            if (!chart.axisX || !chart.axisY)
                return
            const forward = wheel.angleDelta.y > 0
            if (wheel.x <= chart.dataAreaHMargin) {
                const range = chart.axisY.upper - chart.axisY.lower
                const r = wheel.y / height
                const v = chart.axisY.upper - r * range
                let newRange = range
                let step = chart.axisY.step
                if (forward) {
                    if (step < 0.01)
                        return
                    newRange /= 1.1
                    step /= 1.1
                } else {
                    newRange *= 1.1
                    step *= 1.1
                }
                chart.axisY.step = step
                chart.axisY.upper = v + r * newRange
                chart.axisY.lower = chart.axisY.upper - newRange
                chart.computeRatioY()
                yAxisCanvas.requestPaint()
                incrementalCanvas.clear()
                fullCanvas.requestPaint()
                return
            }
            chart.autoPos = false
            const t = (wheel.x - chart.dataAreaHMargin + chart.restoreCount * dataArea.width
                       + chart.offset * chart.ratioX) / chart.ratioX
            if (forward && chart.displayRange > 0.1)
                chart.displayRange /= 1.1
            else if (!forward && chart.displayRange < chart.axisX.upper)
                chart.displayRange *= 1.1
            chart.computeRatioX()
            const e = t * chart.ratioX - (wheel.x - chart.dataAreaHMargin)
            chart.restoreCount = Math.max(0, Math.floor(e / dataArea.width))
            let shift = (e % dataArea.width) / chart.ratioX
            if (shift < 0 || chart.displayRange >= chart.axisX.upper)
                shift = 0
            chart.offset = shift
            chart.zooming = true
            chart.zoomEnd = e
            chart.zooming = false
            xAxisCanvas.requestPaint()
            incrementalCanvas.clear()
            fullCanvas.requestPaint()
        }
    }

    // The controls, right of the pane's own.
    Row {
        x: chart.controlRecLeftMargin
        height: chart.controlHeight
        spacing: 10
        enabled: chart.controlRecEnabled
        ScrollBar {
            id: timeBar
            objectName: "timeLineBar"
            width: 200
            height: chart.controlHeight
            orientation: Qt.Horizontal
            policy: ScrollBar.AlwaysOn
            ToolTip.visible: hovered && !enabled && chart.controlRecOffTip !== ""
            ToolTip.text: chart.controlRecOffTip
            size: Math.min(1, chart.width / Math.max(1, chart.logicalWidth))
            position: chart.autoPos ? 1 - size : chart.zoomEnd / Math.max(1, chart.logicalWidth)
            background: Rectangle {
                color: ui.paneControlColor
                NormalText {
                    anchors.centerIn: parent
                    text: qsTr("Time Line")
                }
            }
            onPositionChanged: {
                if (chart.zooming || !pressed)
                    return
                chart.autoPos = false
                const latest = chart.displayRange + position * chart.logicalWidth / chart.ratioX
                if (latest >= chart.displayRange) {
                    chart.setPage(Math.floor((latest - chart.displayRange) / chart.displayRange))
                    chart.offset = latest - (1 + chart.restoreCount) * chart.displayRange
                }
            }
        }
        CheckBox {
            id: liveBox
            objectName: "showLiveData"
            text: qsTr("Show Live Data")
            checked: true
            ToolTip.visible: hovered && !enabled && chart.controlRecOffTip !== ""
            ToolTip.text: chart.controlRecOffTip
            onCheckedChanged: if (chart.model) chart.model.setShowLiveData(checked)
        }
        CheckBox {
            id: crossBox
            objectName: "crossHairs"
            text: qsTr("Cross-hairs")
            checked: false
            ToolTip.visible: hovered && !enabled && chart.controlRecOffTip !== ""
            ToolTip.text: chart.controlRecOffTip
        }
    }
}
