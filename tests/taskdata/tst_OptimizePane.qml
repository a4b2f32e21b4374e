import QtQuick
import QtTest
import plugin.taskdata
import "../../src/plugins/taskdata/qml"

// The optimisation pane over a model without an operation: the curve per
// direction and "Apply" before a validation.
Item {
    width: 1100
    height: 700

    OptimizePane {
        id: pane
        anchors.fill: parent
    }

    SignalSpy { id: hinted; target: pane; signalName: "hinted" }
    SignalSpy { id: applied; target: pane; signalName: "applied" }
    SignalSpy { id: refreshed; target: pane; signalName: "refresh" }
    SignalSpy { id: directionChanged; target: pane.optimizeModel; signalName: "directionChanged" }

    TestCase {
        name: "OptimizePane"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            var children = item.children
            for (var i = 0; i < children.length; ++i) {
                var found = findNamed(children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_applyRightAfterAnEditAppliesNothing() {
            var line = pane.dataLine
            // As after a validation that passed.
            line.curveStatus = ChartDataLine.Pass
            var p = line.controlPoints[0]
            mousePress(line, line.screenX(p.x), line.screenY(p.y))
            for (var step = 1; step <= 5; ++step)
                mouseMove(line, line.screenX(p.x), line.screenY(p.y) - 8 * step, -1, Qt.LeftButton)
            mouseRelease(line, line.screenX(p.x), line.screenY(p.y) - 40)
            compare(line.curveStatus, ChartDataLine.ValidationRequired)
            verify(line.controlPoints[0].y > 10)
            var apply = findNamed(pane, "applyButton")
            verify(apply && apply.enabled)
            mouseClick(apply)
            compare(hinted.count, 1)
            compare(applied.count, 0)
            // The hint dims "Compute" for a moment.
            var compute = findNamed(pane, "computeButton")
            tryVerify(function() { return compute.opacity < 0.9 }, 500)
            tryCompare(compute, "opacity", 1.0, 2000)
        }

        function findText(item, text) {
            if (!item)
                return null
            if (item.text === text && item.visible)
                return item
            var children = item.children
            for (var i = 0; i < children.length; ++i) {
                var found = findText(children[i], text)
                if (found)
                    return found
            }
            return null
        }

        // The Mapping tab's rows are the legend items, with no heading above them.
        function test_theMappingTabStartsWithTheLegendRows() {
            verify(findNamed(pane, "legend_" + pane.optimizeModel.legendItems[0].name) !== null)
            compare(findText(pane, "Legend"), null)
        }

        // Without moves "Compute" is on all the same; it refreshes and computes nothing.
        function test_computeIsOnWithoutMoves() {
            verify(pane.optimizeModel.empty)
            var compute = findNamed(pane, "computeButton")
            verify(compute && compute.enabled)
            refreshed.clear()
            mouseClick(compute)
            compare(refreshed.count, 1)
            verify(pane.optimizeModel.empty)
        }

        function test_eachDirectionKeepsItsCurve() {
            var line = pane.dataLine
            var normal = [{ x: 0, y: 30, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 0.2, y: 0 } },
                          { x: 1, y: 60, leftHandle: { x: -0.2, y: 0 }, rightHandle: { x: 1, y: 0 } }]
            line.setCurve(normal)
            directionChanged.clear()
            pane.chooseDirection(OptimizationDirection.Normal)
            compare(directionChanged.count, 0)
            compare(line.controlPoints[0].y, 30)

            pane.chooseDirection(OptimizationDirection.Travel)
            compare(pane.optimizeModel.yMax, 90)
            compare(line.controlPoints[0].y, 0)  // a new direction starts flat
            compare(line.curveStatus, ChartDataLine.ValidationRequired)
            verify(!pane.fullGridCalculated)
            pane.chooseDirection(OptimizationDirection.Normal)
            compare(pane.optimizeModel.yMax, 180)
            compare(line.controlPoints.length, 2)
            compare(line.controlPoints[0].y, 30)
            compare(line.controlPoints[1].y, 60)
        }
    }
}
