import QtQuick
import QtTest
import "../../src/plugins/taskdata/qml"
import "../../src/plugins/taskdata/qml/CurveMath.js" as CurveMath

// The turn curve editor over a stand-in model of 10 instructions and turns
// of ±180 degrees, on a 500 x 360 canvas: 50 px per instruction, 1 px per
// degree.
Item {
    width: 600
    height: 460

    QtObject {
        id: fakeModel
        property int xMin: 0
        property int xMax: 10
        property real yMax: 180
        property real yMin: -yMax
        property var validated: []
        property var planned: []
        function setCandidateTargetPoses(values) { validated = values; return values.length === 10 }
        function planLine(smoothness, safety) { return planned }
    }

    ChartDataLine {
        id: line
        x: 20
        y: 20
        width: 500
        height: 360
        model: fakeModel
    }

    TestCase {
        name: "CurveEditor"
        when: windowShown

        function px(x) { return line.screenX(x) }
        function py(y) { return line.screenY(y) }

        function init() {
            line.resetCurve()
            line.clearSelection()
            fakeModel.yMax = 180
        }

        function cleanup() {
            line.contextMenu.close()
        }

        function drag(fromX, fromY, toX, toY, modifiers) {
            mousePress(line, fromX, fromY, Qt.LeftButton, modifiers)
            for (var step = 1; step <= 10; ++step)
                mouseMove(line, fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10, -1,
                          Qt.LeftButton)
            mouseRelease(line, toX, toY, Qt.LeftButton, modifiers)
        }

        // An S-shaped segment whose x runs fast at the ends and slowly in the
        // middle, where a plain Newton step overshoots.
        function test_theXSolverFindsTheParameterOfAnX_data() {
            return [{ tag: "start", x: 0 }, { tag: "near start", x: 0.3 }, { tag: "middle", x: 5 },
                    { tag: "flat part", x: 4.2 }, { tag: "near end", x: 9.9 }, { tag: "end", x: 10 }]
        }
        function test_theXSolverFindsTheParameterOfAnX(data) {
            var xs = [0, 9, 1, 10]
            var t = CurveMath.solveT(xs, data.x)
            verify(t >= 0 && t <= 1)
            fuzzyCompare(CurveMath.bezier(xs, t), data.x, 1e-6)
        }

        function test_theCurvesValueIsTheSegmentsYAtTheSolvedParameter() {
            var points = [{ x: 0, y: 0, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 2, y: 60 } },
                          { x: 6, y: 30, leftHandle: { x: -2, y: 0 }, rightHandle: { x: 2, y: 0 } },
                          { x: 10, y: -20, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } }]
            line.setCurve(points)
            compare(line.getYOnCurve(-3), 0)
            compare(line.getYOnCurve(12), -20)
            compare(line.getYOnCurve(6), 30)
            var xs = CurveMath.segmentValues(points, 0, "x")
            var ys = CurveMath.segmentValues(points, 0, "y")
            var t = CurveMath.solveT(xs, 2.5)
            fuzzyCompare(line.getYOnCurve(2.5), CurveMath.bezier(ys, t), 1e-9)
            var values = line.getAllYValues()
            compare(values.length, 10)
            fuzzyCompare(values[5], 30, 1e-6)
        }

        function test_aPointTooCloseToAnotherCannotBeAdded_data() {
            // 2 % of the x range of 10 is 0.2 instructions, 10 px.
            return [{ tag: "beside the first point", x: 0.15, close: true },
                    { tag: "just outside", x: 0.25, close: false },
                    { tag: "beside the last point", x: 9.85, close: true },
                    { tag: "in the middle", x: 5, close: false }]
        }
        function test_aPointTooCloseToAnotherCannotBeAdded(data) {
            mouseClick(line, px(data.x), py(60), Qt.RightButton)
            tryVerify(function() { return line.contextMenu.opened })
            var add = line.contextMenu.itemAt(0)
            compare(add.text, data.close ? "Add a Point (Too Close)" : "Add a Point")
            compare(add.enabled, !data.close)
            if (!data.close) {
                tryCompare(line.contextMenu.contentItem, "moving", false)
                wait(150)  // the menu finishes opening
                mouseClick(add)
                compare(line.controlPoints.length, 3)
                fuzzyCompare(line.controlPoints[1].x, data.x, 0.02)  // a pixel
                // The flat curve keeps its shape.
                fuzzyCompare(line.controlPoints[1].y, 0, 1e-9)
                compare(line.curveStatus, ChartDataLine.ValidationRequired)
            }
        }

        function test_anAddedPointLiesOnTheOldCurveWhichStaysInItsRange() {
            line.setCurve([{ x: 0, y: -40, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 3, y: 90 } },
                           { x: 10, y: 40, leftHandle: { x: -3, y: 0 }, rightHandle: { x: 1, y: 0 } }])
            var at = line.getYOnCurve(4.2)
            var low = 1e9, high = -1e9
            for (var x0 = 0; x0 <= 10; x0 += 0.05) {
                low = Math.min(low, line.getYOnCurve(x0))
                high = Math.max(high, line.getYOnCurve(x0))
            }
            verify(line.addPointAt(4.2))
            compare(line.controlPoints.length, 3)
            fuzzyCompare(line.controlPoints[1].x, 4.2, 1e-6)
            fuzzyCompare(line.controlPoints[1].y, at, 1e-6)
            for (var x = 0; x <= 10; x += 0.25) {
                var y = line.getYOnCurve(x)
                verify(y >= low - 0.5 && y <= high + 0.5, "y " + y + " at " + x)
            }
        }

        function test_theFirstAndLastPointsCannotBeDeleted_data() {
            return [{ tag: "first", index: 0, deletable: false }, { tag: "inner", index: 1, deletable: true },
                    { tag: "last", index: 2, deletable: false }]
        }
        function test_theFirstAndLastPointsCannotBeDeleted(data) {
            verify(line.addPointAt(5))
            var p = line.controlPoints[data.index]
            mouseClick(line, px(p.x), py(p.y), Qt.RightButton)
            tryVerify(function() { return line.contextMenu.opened })
            compare(line.selectedIndex, data.index)
            var remove = line.contextMenu.itemAt(1)
            compare(remove.text, "Delete Point")
            compare(remove.enabled, data.deletable)
            if (data.deletable) {
                wait(150)
                mouseClick(remove)
                compare(line.controlPoints.length, 2)
            }
        }

        function test_theFirstPointKeepsItsXAndStopsAtYMax() {
            drag(px(0), py(0), px(3), py(0) - 400)
            compare(line.controlPoints[0].x, 0)
            compare(line.controlPoints[0].y, 180)
            compare(line.curveStatus, ChartDataLine.ValidationRequired)
            // The last point likewise, at xMax and yMin.
            drag(px(10), py(0), px(6), py(0) + 400)
            compare(line.controlPoints[1].x, 10)
            compare(line.controlPoints[1].y, -180)
        }

        function test_anInnerPointStopsWhereItsSegmentsWouldLeaveTheRange() {
            verify(line.addPointAt(5))
            line.selectedIndex = -1
            drag(px(5), py(0), px(5), py(0) - 500)
            var p = line.controlPoints[1]
            verify(p.y <= 180)
            verify(p.y > 150)
            for (var x = 1; x <= 10; ++x)
                verify(line.getYOnCurve(x) <= 180 + 1e-9)
        }

        function test_shiftMovesTheWholeCurveOnlyWithinTheRange() {
            line.setCurve([{ x: 0, y: 0, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } },
                           { x: 10, y: 30, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } }])
            drag(px(0), py(0), px(0), py(40), Qt.ShiftModifier)
            fuzzyCompare(line.controlPoints[0].y, 40, 1.01)
            fuzzyCompare(line.controlPoints[1].y, 70, 1.01)
            // 200 degrees further up: the curve follows only while its last
            // point stays below the top, and keeps its shape.
            drag(px(0), py(line.controlPoints[0].y), px(0), py(line.controlPoints[0].y + 200), Qt.ShiftModifier)
            verify(line.controlPoints[1].y <= 180)
            verify(line.controlPoints[1].y > 150)
            fuzzyCompare(line.controlPoints[1].y - line.controlPoints[0].y, 30, 1e-9)
        }

        function test_handlesStayOppositeAndOnTheirSide() {
            verify(line.addPointAt(5))
            var p = line.controlPoints[1]
            mouseClick(line, px(p.x), py(p.y))
            compare(line.selectedIndex, 1)
            var right = line.controlPoints[1].rightHandle
            drag(px(p.x + right.x), py(p.y + right.y), px(p.x + 2), py(p.y + 20))
            var moved = line.controlPoints[1]
            fuzzyCompare(moved.rightHandle.x, 2, 0.05)
            fuzzyCompare(moved.rightHandle.y, 20, 1.01)
            compare(moved.leftHandle.x, -moved.rightHandle.x)
            compare(moved.leftHandle.y, -moved.rightHandle.y)
            // Dragged across the point, the right handle stays right of it.
            drag(px(p.x + 2), py(p.y + 20), px(p.x - 1), py(p.y + 20))
            verify(line.controlPoints[1].rightHandle.x >= 0.05)
            verify(line.controlPoints[1].leftHandle.x <= -0.05)
        }

        function test_validationAsksTheModelWithOneValuePerInstruction() {
            verify(line.updateCandidatePathStatus())
            compare(fakeModel.validated.length, 10)
            compare(line.curveStatus, ChartDataLine.Pass)
            fakeModel.xMax = 9
            verify(!line.updateCandidatePathStatus())
            compare(line.curveStatus, ChartDataLine.NoConfig)
            fakeModel.xMax = 10
        }

        function test_aPlanWithoutAPathKeepsTheCurve() {
            fakeModel.planned = []
            line.planLine(0, 0.5)
            compare(line.controlPoints.length, 2)
            fakeModel.planned = [{ x: 0, y: 10, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } },
                                 { x: 4, y: 20, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } },
                                 { x: 10, y: 10, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } }]
            line.planLine(0, 0.5)
            compare(line.controlPoints.length, 3)
            compare(line.controlPoints[1].y, 20)
            compare(line.curveStatus, ChartDataLine.ValidationRequired)
        }
    }
}
