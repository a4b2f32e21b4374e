import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The motion status and the simulation time of the run.
RowLayout {
    id: status
    objectName: "simulationStatusBar"
    spacing: 12
    readonly property var control: typeof simulationControlModel !== "undefined" ? simulationControlModel : null

    function statusText(value) {
        switch (value) {
        case SimulationControlModel.InMotion: return qsTr("InMotion")
        case SimulationControlModel.Finished: return qsTr("Finished")
        case SimulationControlModel.Paused: return qsTr("Paused")
        case SimulationControlModel.Error: return qsTr("Error")
        }
        return qsTr("Unknown")
    }

    Text {
        objectName: "motionStatusText"
        text: qsTr("Motion Status:") + " " + (status.control ? status.statusText(status.control.motionStatus) : qsTr("Finished"))
        textFormat: Text.PlainText
        color: ui.textColor
        font.pixelSize: ui.smallFontSize
    }
    Text {
        objectName: "simulationTimeText"
        text: qsTr("Simulation Time:") + " " + (status.control ? status.control.simulationTime : 0).toFixed(1)
        textFormat: Text.PlainText
        color: ui.textColor
        font.pixelSize: ui.smallFontSize
    }
}
