import QtQuick
import QtQuick.Controls
import vantrel
import "CurveMath.js" as CurveMath

// The turn curve over the chart: a piecewise cubic Bézier curve the user
// edits with the mouse, or lets the model plan. x is the instruction
// number, y the turn angle in degrees.
Canvas {
    id: line
    objectName: "chartDataLine"

    enum CurveStatus { Pass = 0, NoConfig = 1, ValidationRequired = 2 }

    // The optimisation model (or anything with its ranges and its
    // setCandidateTargetPoses and planLine).
    property var model: null
    readonly property real xMin: model ? model.xMin : 0
    readonly property real xMax: model ? model.xMax : 1
    readonly property real yMin: model ? model.yMin : -180
    readonly property real yMax: model ? model.yMax : 180
    readonly property real scaleX: width / Math.max(xMax - xMin, 1e-9)
    readonly property real scaleY: height / Math.max(yMax - yMin, 1e-9)

    property var controlPoints: CurveMath.flatCurve(0, xMax)
    property int curveStatus: ChartDataLine.ValidationRequired
    property bool axisMarkerVisible: false
    // The pointer in data units while it is over the chart.
    property point axisMarkerPosition: Qt.point(0, 0)
    readonly property alias contextMenu: contextMenu
    property int selectedIndex: -1
    property int hoveredIndex: -1
    readonly property color statusColor: curveStatus === ChartDataLine.Pass ? "#00ff00"
                                         : curveStatus === ChartDataLine.NoConfig ? "#ff0000" : "#f6fa14"

    // The curve's values per instruction changed (any edit, a new curve).
    signal curveEdited()

    function screenX(x) { return (x - xMin) * scaleX }
    function screenY(y) { return (yMax - y) * scaleY }
    function dataX(px) { return xMin + px / scaleX }
    function dataY(py) { return yMax - py / scaleY }

    function getYOnCurve(targetX) { return CurveMath.yOnCurve(controlPoints, Number(targetX)) }

    function getAllYValues() {
        var values = []
        for (var x = 1; x <= Math.floor(xMax); ++x)
            values.push(getYOnCurve(x))
        return values
    }

    function updateCandidatePathStatus() {
        curveStatus = ChartDataLine.ValidationRequired
        requestPaint()
        var valid = model ? model.setCandidateTargetPoses(getAllYValues()) : false
        curveStatus = valid ? ChartDataLine.Pass : ChartDataLine.NoConfig
        requestPaint()
        return valid
    }

    function markCandidatePathNeedsValidation() {
        curveStatus = ChartDataLine.ValidationRequired
        requestPaint()
    }

    // Keeps the current curve when the model has none to offer.
    function planLine(smoothness, safetyLevel) {
        var planned = model ? model.planLine(smoothness, safetyLevel) : []
        if (planned && planned.length >= 2) {
            setCurve(CurveMath.copyPoints(planned))
        } else {
            console.warn("No turn curve through the free cells; the curve stays as it was.")
        }
        requestPaint()
        markCandidatePathNeedsValidation()
    }

    function resetCurve() {
        setCurve(CurveMath.flatCurve(xMin, xMax))
        markCandidatePathNeedsValidation()
    }

    function refresh() { requestPaint() }

    function clearSelection() {
        selectedIndex = -1
        hoveredIndex = -1
        requestPaint()
    }

    function setCurve(points) {
        selectedIndex = Math.min(selectedIndex, points.length - 1)
        controlPoints = points
        requestPaint()
        curveEdited()
    }

    function addPointAt(x) {
        var added = CurveMath.withPointAt(controlPoints, x)
        if (!added)
            return false
        setCurve(added)
        markCandidatePathNeedsValidation()
        return true
    }

    function deletePoint(index) {
        if (index <= 0 || index >= controlPoints.length - 1)
            return false
        var points = CurveMath.copyPoints(controlPoints)
        points.splice(index, 1)
        selectedIndex = -1
        setCurve(points)
        markCandidatePathNeedsValidation()
        return true
    }

    function canAddPointAt(x) {
        return !CurveMath.tooClose(controlPoints, x, xMax - xMin)
    }

    function nearestPoint(px, py, radius) {
        var best = -1, bestDistance = radius
        for (var i = 0; i < controlPoints.length; ++i) {
            var d = Math.hypot(screenX(controlPoints[i].x) - px, screenY(controlPoints[i].y) - py)
            if (d <= bestDistance) {
                best = i
                bestDistance = d
            }
        }
        return best
    }

    // 1 for the selected point's left handle, -1 for its right one, 0 for none.
    function handleAt(px, py) {
        if (selectedIndex < 0 || selectedIndex >= controlPoints.length)
            return 0
        var p = controlPoints[selectedIndex]
        if (selectedIndex > 0 && Math.hypot(screenX(p.x + p.leftHandle.x) - px, screenY(p.y + p.leftHandle.y) - py) <= 15)
            return 1
        if (selectedIndex < controlPoints.length - 1
                && Math.hypot(screenX(p.x + p.rightHandle.x) - px, screenY(p.y + p.rightHandle.y) - py) <= 15)
            return -1
        return 0
    }

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var points = controlPoints
        if (!points || points.length < 2)
            return
        ctx.strokeStyle = statusColor
        ctx.lineWidth = 2
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        ctx.moveTo(screenX(points[0].x), screenY(points[0].y))
        for (var i = 0; i + 1 < points.length; ++i) {
            var p0 = points[i], p1 = points[i + 1]
            ctx.bezierCurveTo(screenX(p0.x + p0.rightHandle.x), screenY(p0.y + p0.rightHandle.y),
                              screenX(p1.x + p1.leftHandle.x), screenY(p1.y + p1.leftHandle.y),
                              screenX(p1.x), screenY(p1.y))
        }
        ctx.stroke()

        if (selectedIndex >= 0 && selectedIndex < points.length) {
            var s = points[selectedIndex]
            var handles = []
            if (selectedIndex > 0)
                handles.push(s.leftHandle)
            if (selectedIndex < points.length - 1)
                handles.push(s.rightHandle)
            ctx.strokeStyle = "#0088ff"
            ctx.fillStyle = "#0088ff"
            ctx.lineWidth = 1
            for (var h = 0; h < handles.length; ++h) {
                var hx = screenX(s.x + handles[h].x), hy = screenY(s.y + handles[h].y)
                ctx.beginPath()
                ctx.moveTo(screenX(s.x), screenY(s.y))
                ctx.lineTo(hx, hy)
                ctx.stroke()
                ctx.beginPath()
                ctx.arc(hx, hy, 5, 0, 2 * Math.PI)
                ctx.fill()
            }
        }

        for (var k = 0; k < points.length; ++k) {
            var size = k === hoveredIndex ? 12 : 10
            var x = screenX(points[k].x) - size / 2, y = screenY(points[k].y) - size / 2
            var selected = k === selectedIndex
            var hovered = k === hoveredIndex && !selected
            ctx.fillStyle = selected ? "#ff8800" : hovered ? "#ffffff" : "#ff0000"
            ctx.strokeStyle = hovered ? "#ff0000" : "#ffffff"
            ctx.lineWidth = 1
            ctx.fillRect(x, y, size, size)
            ctx.strokeRect(x, y, size, size)
        }
    }

    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onControlPointsChanged: requestPaint()
    onYMaxChanged: requestPaint()
    onXMaxChanged: requestPaint()

    MouseArea {
        id: mouse
        objectName: "curveMouseArea"
        // Points on the chart's edges are grabbed by their centres too.
        readonly property real edge: 12
        anchors.fill: parent
        anchors.margins: -edge
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton

        // "", "pending", "point", "curve" or "handle".
        property string dragMode: ""
        property int handleSide: 0
        property bool shiftHeld: false
        property point pressPosition
        property var startPoints: []
        property real grabbedY: 0
        property bool dragged: false

        onPressed: (event) => {
            var ex = event.x - edge, ey = event.y - edge
            dragged = false
            pressPosition = Qt.point(ex, ey)
            if (event.button === Qt.RightButton) {
                line.selectedIndex = line.nearestPoint(ex, ey, 20)
                line.requestPaint()
                contextMenu.dataX = line.dataX(ex)
                // Opened on the release, which would otherwise close it again.
                dragMode = ""
                return
            }
            handleSide = line.handleAt(ex, ey)
            if (handleSide !== 0) {
                dragMode = "handle"
                return
            }
            var nearest = line.nearestPoint(ex, ey, 20)
            line.selectedIndex = nearest
            if (nearest >= 0) {
                dragMode = "pending"
                shiftHeld = (event.modifiers & Qt.ShiftModifier) !== 0
                startPoints = CurveMath.copyPoints(line.controlPoints)
                grabbedY = line.controlPoints[nearest].y
            } else {
                dragMode = ""
            }
            line.requestPaint()
        }

        onPositionChanged: (event) => {
            var ex = event.x - edge, ey = event.y - edge
            line.axisMarkerVisible = true
            line.axisMarkerPosition = Qt.point(line.dataX(ex), line.dataY(ey))
            if (!pressed) {
                var hovered = line.nearestPoint(ex, ey, 20)
                if (hovered !== line.hoveredIndex) {
                    line.hoveredIndex = hovered
                    line.requestPaint()
                }
                return
            }
            if (dragMode === "pending" && Math.hypot(ex - pressPosition.x, ey - pressPosition.y) > 5)
                dragMode = shiftHeld ? "curve" : "point"
            var moved = null
            if (dragMode === "point") {
                moved = CurveMath.withPointMoved(line.controlPoints, line.selectedIndex, line.dataX(ex),
                                                 line.dataY(ey), line.xMin, line.xMax, line.yMin, line.yMax)
            } else if (dragMode === "curve") {
                moved = CurveMath.withCurveShifted(startPoints, line.dataY(ey) - grabbedY, line.yMin, line.yMax)
            } else if (dragMode === "handle") {
                var p = line.controlPoints[line.selectedIndex]
                var px = Math.min(line.width, Math.max(0, ex))
                var py = Math.min(line.height, Math.max(0, ey))
                var d = { x: line.dataX(px) - p.x, y: line.dataY(py) - p.y }
                moved = CurveMath.withHandleDragged(line.controlPoints, line.selectedIndex, handleSide, d,
                                                    line.yMin, line.yMax)
            }
            if (moved) {
                dragged = true
                line.setCurve(moved)
            }
        }

        onReleased: (event) => {
            if (event.button === Qt.RightButton) {
                contextMenu.popup()
                return
            }
            if (dragMode !== "" && dragMode !== "pending")
                line.markCandidatePathNeedsValidation()
            dragMode = ""
        }

        onExited: {
            line.axisMarkerVisible = false
            if (line.hoveredIndex !== -1) {
                line.hoveredIndex = -1
                line.requestPaint()
            }
        }
    }

    TMenu {
        id: contextMenu
        objectName: "curveMenu"
        menuWidth: 220
        property real dataX: 0
        readonly property bool canAdd: line.canAddPointAt(dataX)

        Action {
            text: contextMenu.canAdd ? qsTr("Add a Point") : qsTr("Add a Point (Too Close)")
            enabled: contextMenu.canAdd
            onTriggered: line.addPointAt(contextMenu.dataX)
        }
        Action {
            text: qsTr("Delete Point")
            enabled: line.selectedIndex > 0 && line.selectedIndex < line.controlPoints.length - 1
            onTriggered: line.deletePoint(line.selectedIndex)
        }
        Action {
            text: qsTr("Reset Curve")
            onTriggered: line.resetCurve()
        }
    }
}
