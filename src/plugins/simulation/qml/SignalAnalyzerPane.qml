import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import vantrel

// The recorded signals of a run as a chart over simulation time, live while
// a run is recorded, with the run list and an info table per signal.
Rectangle {
    id: pane
    objectName: "signalAnalyzerPane"
    color: ui.paneBgColor

    readonly property bool inSimulation: simulationControlModel.motionStatus === SimulationControlModel.InMotion
                                         || simulationControlModel.motionStatus === SimulationControlModel.Paused
    // The share of the height the chart takes.
    property real split: 0.6
    readonly property var headers: [qsTr("Name"), qsTr("Source"), qsTr("Data Type"), qsTr("Unit"), qsTr("Min"),
                                    qsTr(" Max"), qsTr("Visible"), qsTr("Color")]

    Component.onCompleted: {
        enabledBox.checked = !inSimulation
        signalAnalyzerModel.updateChartTimeLinePos()
    }
    // A run started later is not recorded for a closed pane; one going on
    // is recorded to its end.
    Component.onDestruction: {
        if (!inSimulation)
            signalAnalyzerModel.disconnectSimulationSignal()
    }

    Row {
        id: controls
        // Over the chart's control row.
        z: 2
        x: 10
        y: 6
        height: ui.paneSingleLineControlHeight
        spacing: 10
        CheckBox {
            id: enabledBox
            objectName: "analyzerEnabled"
            text: qsTr("Enabled")
            enabled: !pane.inSimulation
            ToolTip.visible: hovered && !enabled
            ToolTip.text: qsTr("Recording is switched on or off between runs, not during one")
            onCheckedChanged: checked ? signalAnalyzerModel.connectSimulationSignal()
                                      : signalAnalyzerModel.disconnectSimulationSignal()
        }
        ComboBox {
            id: runList
            objectName: "runList"
            width: 180
            enabled: !pane.inSimulation
            ToolTip.visible: hovered && !enabled
            ToolTip.text: qsTr("The chart shows the run going on; another run can be chosen once it ends")
            model: signalAnalyzerModel.historyList
            textRole: "name"
            valueRole: "id"
            currentIndex: signalAnalyzerModel.currHistoryListIdx > 1e9 ? -1 : signalAnalyzerModel.currHistoryListIdx
            displayText: currentIndex < 0 ? "" : currentText
            onActivated: (index) => signalHistoryModel.analyze(valueAt(index))
        }
    }

    SignalAnalyzerChart {
        id: chart
        objectName: "signalAnalyzerChart"
        x: 10
        y: 6
        width: pane.width - 20
        height: (pane.height - 12) * pane.split
        model: signalAnalyzerModel.chartModel
        controlRecLeftMargin: controls.width + 20
        controlRecEnabled: !pane.inSimulation
        controlRecOffTip: qsTr("The chart follows the run going on; its time line and views are set between runs")
    }

    Rectangle {
        id: separator
        objectName: "analyzerSeparator"
        x: 10
        y: chart.y + chart.height
        width: pane.width - 20
        height: 5
        color: dragArea.containsMouse || dragArea.pressed ? ui.hoverColor : "transparent"
        MouseArea {
            id: dragArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.SplitVCursor
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const y = separator.mapToItem(pane, 0, mouse.y).y
                pane.split = Math.max(0.1, Math.min(0.9, (y - 6) / (pane.height - 12)))
            }
        }
    }

    TTableHeader {
        id: tableHeader
        objectName: "analyzerInfoHeader"
        x: 10
        anchors.top: separator.bottom
        anchors.topMargin: 4
        width: pane.width - 20
        titleModel: pane.headers
    }
    TTableView {
        id: infoTable
        objectName: "analyzerInfoTable"
        x: 10
        anchors.top: tableHeader.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        width: tableHeader.width
        model: signalAnalyzerModel.infoTableModel
        syncView: tableHeader
        syncDirection: Qt.Horizontal
        // Each cell as its item asks to be shown.
        delegate: DelegateChooser {
            role: "type"
            DelegateChoice {
                roleValue: TTableModel.CheckBox
                TTableCheckBoxDelegate {
                    id: visibleCell
                    objectName: "seriesVisible_" + visibleCell.row
                    onClicked: signalAnalyzerModel.setLineSeriesVisible(visibleCell.model.id, checked)
                }
            }
            DelegateChoice {
                roleValue: TTableModel.ColorPicker
                TTableColorPickerDelegate {
                    id: colorCell
                    listmodel: signalAnalyzerModel.colors
                    onClicked: signalAnalyzerModel.setLineSeriesColor(colorCell.model.id, colorCell.currentValue)
                }
            }
            DelegateChoice {
                roleValue: TTableModel.Display
                TTableDelegate {}
            }
        }
        Connections {
            target: infoTable.table
            function onCurrentRowChanged() {
                const row = infoTable.table.currentRow
                if (row >= 0)
                    signalAnalyzerModel.chartModel.setLineSeriesWidth(signalAnalyzerModel.infoTableModel.getId(row), 3)
            }
        }
    }
}
