import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import vantrel

// The TCP trace settings: the traced robot, on or off, the colour of new
// points, and clearing the trace.
Rectangle {
    id: pane
    objectName: "tcpTracePane"
    implicitWidth: 320
    implicitHeight: 170
    color: ui.paneBgColor
    readonly property var trace: typeof tcpTraceModel !== "undefined" ? tcpTraceModel : null

    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Tcp Trace"))

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        ListBox {
            id: robots
            objectName: "tcpTraceRobotBox"
            Layout.fillWidth: true
            model: TaskListModel { id: tasks }
            textRole: "manipulatorName"
            valueRole: "manipulatorId"
            onCurrentValueChanged: if (pane.trace && currentValue !== undefined) pane.trace.robotId = currentValue
            Component.onCompleted: {
                if (count > 0 && currentIndex < 0)
                    currentIndex = 0
                if (pane.trace && currentValue !== undefined)
                    pane.trace.robotId = currentValue
            }
        }
        CheckBox {
            objectName: "tcpTraceEnabledCheck"
            text: qsTr("Tcp Trace Enabled")
            checked: pane.trace !== null && pane.trace.enabled
            onToggled: pane.trace.enabled = checked
        }
        RowLayout {
            Text { text: qsTr("Base Color:"); color: ui.contentTextColor }
            Rectangle {
                objectName: "tcpTraceColorSwatch"
                width: 40; height: 20
                color: pane.trace ? pane.trace.baseColor : "white"
                border.color: ui.borderColor
                MouseArea { anchors.fill: parent; onClicked: colorDialog.open() }
            }
        }
        PushButton {
            objectName: "clearTcpTraceButton"
            Layout.preferredWidth: 140
            text: qsTr("Clear Tcp Trace")
            onClicked: pane.trace.clearTcpTrace()
        }
    }
    ColorDialog {
        id: colorDialog
        selectedColor: pane.trace ? pane.trace.baseColor : "white"
        onAccepted: pane.trace.baseColor = selectedColor
    }
}
