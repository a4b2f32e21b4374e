import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import vantrel
import plugin.simulation

// The simulation setup: which scenario is active, what it simulates, each
// controller's run mode and each task's entry routine.
Rectangle {
    id: pane
    objectName: "simulationSetupPane"
    color: ui.paneBgColor

    // What the tree's current row is.
    property int selectedType: 0
    property int selectedControllerId: 0
    property int selectedTaskId: 0
    readonly property var entries: ["main"]

    function updateSelection() {
        const index = tree.selectionModel.currentIndex
        selectedType = index.valid ? scenarioModel.getType(index) : 0
        selectedControllerId = index.valid ? scenarioModel.getControllerId(index) : 0
        selectedTaskId = index.valid ? scenarioModel.getTaskId(index) : 0
        refreshSettings()
    }
    // The radio buttons and the entry list show the engine's values.
    function refreshSettings() {
        const continuous = simulationControlModel.isContinuousMode(selectedControllerId)
        continuousButton.checked = continuous
        singleCycleButton.checked = !continuous
        entryList.currentIndex = entries.indexOf(simulationControlModel.getEntry(selectedTaskId))
    }

    ScenarioModel {
        id: scenarioModel
        // A rebuilt tree has no current row.
        onModelReset: pane.updateSelection()
    }
    Connections {
        target: simulationControlModel
        function onScenarioSettingsChanged() { pane.refreshSettings() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        RowLayout {
            spacing: 8
            Label {
                text: qsTr("Active Scenario")
                color: ui.textColor
            }
            ScenarioListBox {
                id: scenarioBox
                Layout.preferredWidth: 350
                onActivated: (row) => {
                    if (row < 0)
                        return
                    const id = valueAt(row)
                    if (id !== simulationControlModel.activeScenario)
                        simulationControlModel.setActiveScenario(id)
                }
            }
            Button {
                objectName: "addScenarioButton"
                text: qsTr("Add")
                onClicked: scenarioBox.openAddMode()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            GroupBox {
                objectName: "scenarioSettings"
                Layout.preferredWidth: (parent.width - 12) / 2
                Layout.fillHeight: true
                title: qsTr("Settings for Scenario")
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 6
                    Label {
                        text: qsTr("Simulated Objects")
                        color: ui.textColor
                    }
                    Row {
                        Layout.fillWidth: true
                        Layout.preferredHeight: ui.tableHeaderHeightShort
                        spacing: tree.columnSpacing
                        // The last, empty cell carries the header colour to the right edge.
                        clip: true
                        HeaderLabel {
                            width: tree.width * 0.6 - 1
                            text: qsTr("Object")
                        }
                        HeaderLabel {
                            width: tree.width * 0.4 - 1
                            text: qsTr("Simulate")
                        }
                        HeaderLabel { width: parent.width }
                    }
                    TTreeView {
                        id: tree
                        objectName: "simulatedObjects"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        model: scenarioModel
                        autoExpanded: true
                        multiEnabled: false
                        columnSpacing: 1
                        columnWidthProvider: function(column) { return (column === 0 ? width * 0.6 : width * 0.4) - 1 }
                        onWidthChanged: forceLayout()
                        delegate: DelegateChooser {
                            DelegateChoice {
                                column: 0
                                TTreeViewDelegate {
                                    renameEnabled: false
                                    Component.onCompleted: {
                                        if (model.type === TreeModel.ItemType.SmartComponent
                                                && typeof editSmartComponentModel !== "undefined")
                                            imgSource = editSmartComponentModel.getTreeViewDelegateImage(model.id, "")
                                    }
                                }
                            }
                            DelegateChoice {
                                column: 1
                                TTreeViewCheckBoxDelegate {
                                    objectName: "simulate_" + model.display
                                    onClicked: {
                                        const state = checkState
                                        if (model.id)
                                            scenarioModel.setCheckStateRecursively(model.id, state)
                                        else
                                            scenarioModel.setCheckStateRecursivelyByType(model.type, 0, state)
                                    }
                                }
                            }
                        }
                        Connections {
                            target: tree.selectionModel
                            function onCurrentChanged() { pane.updateSelection() }
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                GroupBox {
                    objectName: "controllerSettings"
                    visible: pane.selectedControllerId !== 0
                    width: parent.width
                    title: qsTr("Settings for Controller System")
                    ColumnLayout {
                        spacing: 4
                        Label {
                            text: qsTr("Run Mode")
                            color: ui.textColor
                        }
                        RadioButton {
                            id: singleCycleButton
                            objectName: "singleCycle"
                            text: qsTr("Single Cycle")
                            onClicked: vtl.invokeAction("setControllerRunMode", [pane.selectedControllerId, false])
                        }
                        RadioButton {
                            id: continuousButton
                            objectName: "continuous"
                            text: qsTr("Continuous")
                            onClicked: vtl.invokeAction("setControllerRunMode", [pane.selectedControllerId, true])
                        }
                    }
                }

                GroupBox {
                    objectName: "taskSettings"
                    visible: pane.selectedTaskId !== 0
                    width: parent.width
                    title: qsTr("Settings for Task")
                    ColumnLayout {
                        width: parent.width
                        spacing: 4
                        Label {
                            text: qsTr("Entry Point")
                            color: ui.textColor
                        }
                        ListBox {
                            id: entryList
                            objectName: "entryPoint"
                            Layout.fillWidth: true
                            model: pane.entries
                            onModelChanged: pane.refreshSettings()
                            onActivated: (row) => {
                                if (row >= 0 && pane.selectedTaskId !== 0)
                                    vtl.invokeAction("setTaskEntryPoint", [pane.selectedTaskId, pane.entries[row]])
                            }
                        }
                    }
                }
            }
        }
    }
}
