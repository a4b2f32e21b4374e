import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.taskdata
import "CurveMath.js" as CurveMath

// The path optimisation editor: the reachability map of an operation's
// moves over a range of turns, the turn curve over it, and the turned
// targets applied as one undo step. Opened in the editor area with the
// operation's id and name.
Rectangle {
    id: pane
    objectName: "optimizePane"

    property int operationId: 0
    property string operationName: ""

    readonly property alias optimizeModel: optModel
    readonly property alias dataLine: curve
    readonly property alias gridItem: chartGrid
    property bool fullGridCalculated: false
    // The curve of each direction, kept while another is shown.
    property var directionCurves: ({})
    // The side bar's choices, previewed by the analysis grid before they are computed.
    property int chosenYResolution: 50
    property int chosenXBlockStep: 1
    property bool showAnalysisGrid: false

    // The side bar writes its settings into the model on this.
    signal refresh()
    // "Apply" found the curve not validated and pointed at "Compute".
    signal hinted()
    signal applied()

    color: ui.paneBgColor

    OptimizeModel {
        id: optModel
        onInstructionsChanged: analysisGrid.requestPaint()
    }

    function storeCurve() {
        var curves = directionCurves
        curves[optModel.direction] = CurveMath.copyPoints(curve.controlPoints)
        directionCurves = curves
    }

    function chooseDirection(newDirection) {
        if (newDirection === optModel.direction)
            return
        storeCurve()
        optModel.setCurrentDirection(newDirection)
        var stored = directionCurves[newDirection]
        curve.setCurve(stored ? CurveMath.copyPoints(stored) : CurveMath.flatCurve(optModel.xMin, optModel.xMax))
        curve.markCandidatePathNeedsValidation()
        fullGridCalculated = false
    }

    function compute() {
        refresh()
        storeCurve()
        if (!fullGridCalculated) {
            optModel.generateOptimizedTargets(curve)
            optModel.calculateGridBlocks()
            fullGridCalculated = true
            chartGrid.refresh()
        }
        curve.updateCandidatePathStatus()
    }

    function applyCurve() {
        if (curve.curveStatus === ChartDataLine.ValidationRequired) {
            computeHint.restart()
            hinted()
            return
        }
        optModel.apply()
        applied()
        if (typeof vtlcore !== "undefined")
            vtlcore.currentEditor = -1
    }

    Component.onCompleted: {
        optModel.setOperationId(operationId)
        curve.resetCurve()
        storeCurve()
    }

    RowLayout {
        id: topBar
        x: 10
        width: pane.width - 20
        height: 44
        spacing: 10

        Text {
            objectName: "operationNameText"
            text: pane.operationName
            textFormat: Text.PlainText
            color: ui.contentTextColor
            font.pixelSize: ui.fontSize
            font.bold: true
            Layout.maximumWidth: 200
            elide: Text.ElideRight
        }
        EditPaneText { text: qsTr("Direction:") }
        ListBox {
            id: directionBox
            objectName: "directionBox"
            Layout.preferredWidth: 130
            model: pane.optimizeModel.directionList
            textRole: "name"
            valueRole: "direction"
            onActivated: (index) => pane.chooseDirection(pane.optimizeModel.directionList[index].direction)
        }
        PushButton {
            id: computeButton
            objectName: "computeButton"
            text: qsTr("Compute")
            onClicked: pane.compute()
            SequentialAnimation {
                id: computeHint
                loops: 2
                NumberAnimation { target: computeButton; property: "opacity"; to: 0.3; duration: 120 }
                NumberAnimation { target: computeButton; property: "opacity"; to: 1.0; duration: 120 }
            }
        }
        EditPaneText { text: qsTr("Configurations:") }
        // Shows the configuration path that Compute applied; it is not
        // chosen here, and the tip says so.
        Item {
            Layout.preferredWidth: 160
            implicitHeight: configBox.implicitHeight
            HoverHandler { id: configHover }
            ToolTip.visible: configHover.hovered && !configBox.enabled
            ToolTip.delay: 500
            ToolTip.text: qsTr("Compute applies the longest configuration path; it is not chosen here.")
            ListBox {
                id: configBox
                objectName: "configurationBox"
                anchors.fill: parent
                model: pane.optimizeModel.autoConfiguration.configList
                textRole: "value"
                valueRole: "confIdx"
                enabled: false
                onActivated: {
                    pane.optimizeModel.autoConfiguration.setCurrentConf(currentValue)
                    chartGrid.refresh()
                }
            }
        }
        Item { Layout.fillWidth: true }
        PushButton {
            objectName: "applyButton"
            text: qsTr("Apply")
            enabled: curve.curveStatus !== ChartDataLine.NoConfig
            onClicked: pane.applyCurve()
        }
    }

    RowLayout {
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        Rectangle {
            objectName: "chartBackground"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "#42464B"

            Item {
                id: chartArea
                objectName: "chartArea"
                anchors.fill: parent
                anchors.leftMargin: 60
                anchors.bottomMargin: 50
                anchors.topMargin: 16
                anchors.rightMargin: 24

                ChartGrid {
                    id: chartGrid
                    anchors.fill: parent
                    visible: pane.fullGridCalculated
                    model: pane.optimizeModel
                }

                Canvas {
                    id: analysisGrid
                    objectName: "analysisGrid"
                    anchors.fill: parent
                    visible: pane.showAnalysisGrid
                    opacity: 0.18
                    onPaint: {
                        var ctx = getContext("2d")
                        ctx.reset()
                        var xRange = Math.max(pane.optimizeModel.xMax - pane.optimizeModel.xMin, 1)
                        var xStep = Math.max(pane.chosenXBlockStep, 1)
                        var ySteps = Math.max(pane.chosenYResolution, 1)
                        ctx.strokeStyle = ui.contentTextColor
                        ctx.lineWidth = 1
                        ctx.setLineDash([3, 4])
                        ctx.beginPath()
                        for (var x = 0; x <= xRange; x += xStep) {
                            var sx = Math.round(x / xRange * width) + 0.5
                            ctx.moveTo(sx, 0)
                            ctx.lineTo(sx, height)
                        }
                        if (xRange % xStep !== 0) {
                            ctx.moveTo(width - 0.5, 0)
                            ctx.lineTo(width - 0.5, height)
                        }
                        for (var k = 0; k <= ySteps; ++k) {
                            var sy = Math.round(k / ySteps * height) + 0.5
                            ctx.moveTo(0, sy)
                            ctx.lineTo(width, sy)
                        }
                        ctx.stroke()
                    }
                    onVisibleChanged: requestPaint()
                    onWidthChanged: requestPaint()
                    onHeightChanged: requestPaint()
                    Connections {
                        target: pane
                        function onChosenXBlockStepChanged() { analysisGrid.requestPaint() }
                        function onChosenYResolutionChanged() { analysisGrid.requestPaint() }
                    }
                }

                ChartDataLine {
                    id: curve
                    anchors.fill: parent
                    model: pane.optimizeModel
                    // The grid's markers sit on the curve; the render thread never calls into QML.
                    onCurveEdited: chartGrid.curveValues = getAllYValues()
                }
            }

            ChartAxis {
                objectName: "xAxis"
                isVertical: false
                x: chartArea.x
                y: chartArea.y + chartArea.height
                width: chartArea.width
                height: 44
                min: pane.optimizeModel.xMin
                max: pane.optimizeModel.xMax
                step: Math.max(Math.round((max - min) / 20), 1)
                markerVisible: curve.axisMarkerVisible
                markerPosition: curve.axisMarkerPosition.x
            }
            ChartAxis {
                objectName: "yAxis"
                isVertical: true
                x: 0
                y: chartArea.y
                width: chartArea.x
                height: chartArea.height
                min: pane.optimizeModel.yMin
                max: pane.optimizeModel.yMax
                step: pane.optimizeModel.yMax / 4
                labelInterval: 2
                markerVisible: curve.axisMarkerVisible
                markerPosition: curve.axisMarkerPosition.y
            }
        }

        OptimizeSettingBar {
            optimizePane: pane
            Layout.preferredWidth: 222
            Layout.fillHeight: true
        }
    }
}
