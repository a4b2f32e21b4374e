import QtQuick
import QtQuick.Controls
import vantrel
import plugin.simulation
import plugin.smart

// The I/O simulator: the digital inputs and outputs of the station logic, a
// smart component or a robot's controller, picked in the object tree; a
// press toggles a signal.
Rectangle {
    id: pane
    objectName: "ioSimulatorPane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    IOSimulatorModel { id: ioModel }
    // The system chosen before the pane opened is shown at once: a click on
    // it again would change no selection.
    Component.onCompleted: ioModel.updateSignals()

    Connections {
        target: typeof treeSelectionModel === "undefined" ? null : treeSelectionModel
        enabled: selector.checked
        function onSelectionChanged() { ioModel.updateSignals() }
    }

    // The lists of the chosen system, through the smart-component models.
    Loader {
        id: system
        active: ioModel.selectedId !== 0
        sourceComponent: ioModel.isController ? controllerLists : componentLists
        readonly property var inputs: item ? item.lists.inputSignals : []
        readonly property var outputs: item ? item.lists.outputSignals : []
    }
    Component {
        id: controllerLists
        QtObject {
            property var lists: ControllerSystemModel { controllerId: ioModel.selectedId }
        }
    }
    Component {
        id: componentLists
        QtObject {
            property var lists: SmartComponentModel { componentId: ioModel.selectedId; onlyVisible: true }
        }
    }

    component SignalGrid: Grid {
        id: grid
        property var ids: []
        width: parent.width
        columns: 2
        spacing: 10
        height: Math.ceil(ids.length / 2) * (ui.paneSingleLineControlHeight + 10)
        Repeater {
            model: grid.ids
            delegate: TSignalButton {
                id: button
                required property var modelData
                width: (grid.width - grid.spacing) / 2
                componentId: ioModel.selectedId
                sgData: signal
                handleSignal: function(newValue) { ioModel.setDSignalValue(newValue, button.modelData) }
                ComponentSignalModel {
                    id: signal
                    componentId: ioModel.selectedId
                    // Resolved once both ids are set.
                    Component.onCompleted: signalId = button.modelData
                }
            }
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: 10

        NormalText { text: qsTr("Select System:") }
        SelectionInput {
            id: selector
            objectName: "systemSelector"
            width: parent.width
            checked: true
            text: ioModel.selectedName !== "" ? ioModel.selectedName
                                              : checked ? qsTr("Select smart component from layout.")
                                                        : qsTr("Click here to select smart component from layout.")
        }
        NormalText { text: qsTr("Inputs") }
        SignalGrid {
            objectName: "inputSignals"
            ids: system.inputs
        }
        NormalText { text: qsTr("Outputs") }
        SignalGrid {
            objectName: "outputSignals"
            ids: system.outputs
        }
    }
}
