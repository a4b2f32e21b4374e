import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.controller

// The debugger's commands over the task of the current program file.
Rectangle {
    id: bar
    objectName: "debugView"
    // The current editor: its task is debugged, its cursor is run to.
    property var editor: null

    readonly property var model: typeof controllerModel !== "undefined" ? controllerModel : null
    readonly property int status: model ? model.debugStatus : 0
    readonly property bool halted: status === ControllerModel.BreakHit || status === ControllerModel.Paused
    readonly property bool stopped: status === ControllerModel.Stopped
    // A run that ended in an error is over as one that finished: its
    // program is the one most worth debugging.
    readonly property bool simulationIdle: typeof simulationControlModel === "undefined"
                                           || simulationControlModel.finished
                                           || simulationControlModel.motionStatus === SimulationControlModel.Error
    // The file in front holds edits not saved yet: a start saves them first,
    // as Ctrl+S does, so that the text debugged is the text shown.
    readonly property bool unsaved: !!editor && !editor.isClean
    readonly property bool canStart: !!editor && editor.taskId > 0 && !!model && model.controllerCount > 0
                                     && model.allTasksCompiled
                                     && ((stopped && simulationIdle) || halted)
    readonly property string whyNotStart: !editor || editor.taskId === 0 ? qsTr("Open a program file of a robot task first")
                                          : (model && !model.allTasksCompiled) ? qsTr("The tasks do not compile: correct the marked errors")
                                          : !simulationIdle ? qsTr("Stop the simulation first")
                                          : qsTr("The task is running")
    // What a click does, said in the tip of the button that does it.
    function startTip(action) {
        if (!unsaved)
            return action
        return halted ? qsTr("%1: the unsaved edits are not in this run").arg(action)
                      : qsTr("%1: saves the unsaved edits first").arg(action)
    }
    // Saves the file in front first when it holds unsaved edits; false
    // when that save failed (the editor says why).
    function saveBeforeStart() {
        return halted || !unsaved || editor.save()
    }

    implicitHeight: 34
    color: ui.paneBgColor

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        spacing: 6

        component DebugButton: PushButton {
            id: button
            property string why: qsTr("Only while the task is halted")
            property string tip: text
            implicitWidth: Math.max(70, contentItem.implicitWidth + 16)
            // A tip of its own, not the window's shared one: the shared tip
            // keeps the text it was asked with while it waits for its delay,
            // and the button's text changes as the debugger halts.
            ToolTip {
                visible: button.hovered
                delay: 500
                text: button.enabled ? button.tip : button.why
            }
        }

        DebugButton {
            objectName: "debugStartButton"
            text: bar.halted ? qsTr("Continue Debugging") : qsTr("Start Debugging")
            enabled: bar.canStart
            why: bar.whyNotStart
            tip: bar.startTip(text)
            onClicked: if (bar.saveBeforeStart()) bar.model.debugRun()
        }
        DebugButton {
            objectName: "debugStopButton"
            text: qsTr("Stop Debugging")
            enabled: !bar.stopped
            why: qsTr("Nothing is being debugged")
            onClicked: bar.model.debugStop()
        }
        DebugButton {
            objectName: "debugStepOverButton"
            text: qsTr("Step Over")
            enabled: bar.halted
            onClicked: bar.model.debugStepOver()
        }
        DebugButton {
            objectName: "debugStepInButton"
            text: qsTr("Step In")
            enabled: bar.halted
            onClicked: bar.model.debugStepIn()
        }
        DebugButton {
            objectName: "debugStepOutButton"
            text: qsTr("Step Out")
            enabled: bar.halted
            onClicked: bar.model.debugStepOut()
        }
        DebugButton {
            objectName: "debugRunToCursorButton"
            text: qsTr("Run to Cursor")
            enabled: bar.canStart
            why: bar.whyNotStart
            tip: bar.startTip(text)
            onClicked: if (bar.saveBeforeStart()) bar.model.debugRunToCursor(bar.editor.path, bar.editor.cursorPos.x)
        }
        Text {
            objectName: "debugStatusText"
            Layout.fillWidth: true
            color: ui.textColor
            textFormat: Text.PlainText
            elide: Text.ElideRight
            text: bar.status === ControllerModel.Running ? qsTr("Running")
                  : bar.halted ? qsTr("Halted") : ""
        }
    }
}
