import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel
import plugin.taskdata

// Calculates the robot configurations of all targets of one operation and
// shows them per target. Opened with [operation id].
Rectangle {
    id: pane
    objectName: "calcTargetConfPane"
    color: ui.paneBgColor

    property bool hasCalculated: false
    readonly property var confModel: calcModel.confDataConfigurationModel
    readonly property int tableRows: confModel.configTableModel ? tableRowCount : 0
    property int tableRowCount: 0
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 100

    width: 500
    implicitWidth: 500
    implicitHeight: content.height + 2 * ui.paneTopMargin

    CalcTargetConfModel { id: calcModel }

    Connections {
        target: pane.confModel
        function onConfigTableModelChanged() { pane.tableRowCount = pane.confModel.configTableModel.rowCount() }
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }
    component Choice: Row {
        id: choice
        property alias label: choiceLabel.text
        property alias entries: choiceBox.model
        property alias box: choiceBox
        property bool value: true
        signal chosen(bool first)
        Label { id: choiceLabel }
        ListBox {
            id: choiceBox
            width: content.width - pane.labelWidth
            currentIndex: choice.value ? 0 : 1
            enabled: pane.confModel.isEditConfigurationEnabled
            onActivated: (index) => choice.chosen(index === 0)
        }
    }

    function choose(setter) {
        setter()
        hasCalculated = false
        confModel.updateCfx()
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        FoldLayout {
            title: qsTr("Robot Configuration")
            Choice {
                objectName: "baseChoice"
                label: qsTr("Base")
                entries: [qsTr("Front"), qsTr("Back")]
                value: pane.confModel.isBaseFront
                onChosen: (first) => pane.choose(() => pane.confModel.isBaseFront = first)
            }
            Choice {
                objectName: "elbowChoice"
                label: qsTr("Elbow")
                entries: [qsTr("Up"), qsTr("Down")]
                value: pane.confModel.isArmUp
                onChosen: (first) => pane.choose(() => pane.confModel.isArmUp = first)
            }
            Choice {
                objectName: "wristChoice"
                label: qsTr("Wrist")
                entries: [qsTr("Positive"), qsTr("Negative")]
                value: pane.confModel.isWristPositive
                onChosen: (first) => pane.choose(() => pane.confModel.isWristPositive = first)
            }
        }

        TrackConfigurationLayout {
            trackConfig: calcModel.trackConfig
            onCalculationInvalidated: pane.hasCalculated = false
        }
        PositionerConfiguration {
            positionerConfig: calcModel.positionerConfig
            onCalculationInvalidated: pane.hasCalculated = false
        }

        Row {
            spacing: 10
            PushButton {
                objectName: "calculateButton"
                text: qsTr("Calculate")
                enabled: pane.confModel.calculationEnabled
                onClicked: {
                    calcModel.calculate()
                    pane.hasCalculated = true
                }
            }
            EditPaneText {
                objectName: "calculateWarning"
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                color: ui.warnintBoxColor !== undefined ? ui.warnintBoxColor : "#F4B623"
                text: !pane.hasCalculated ? qsTr("Please click the Calculate button")
                                          : (pane.tableRows === 0 ? qsTr("No feasible path found") : "")
            }
        }

        FoldLayout {
            objectName: "firstTargetFold"
            title: qsTr("First Target Configurations")
            visible: pane.hasCalculated && pane.tableRows > 0
            Column {
                width: content.width
                TTableHeader {
                    id: configHeader
                    objectName: "configTableHeader"
                    width: content.width
                    titleModel: [qsTr("Confdata"), qsTr("Joint Value")]
                    columnFracWidths: [0.3, 0.7]
                    uniformColumnWidths: false
                    isTextCentered: true
                }
                TTableView {
                    id: configTable
                    objectName: "configTable"
                    width: content.width
                    height: ui.tableRowHeight * 4
                    model: pane.confModel.configTableModel
                    syncView: configHeader
                    syncDirection: Qt.Horizontal
                    // The pane's own cell: the first target's row is marked by an arrow.
                    delegate: Rectangle {
                        id: confCell
                        required property int row
                        required property int column
                        required property string display
                        required property var id
                        readonly property var view: TableView.view
                        implicitWidth: view.width / view.columns
                        implicitHeight: ui.tableRowHeight
                        color: row === view.currentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor
                        Image {
                            visible: confCell.column === 0 && confCell.id === pane.confModel.firstTargetConfIdx
                            source: "qrc:/images/arrow.svg"
                            width: 14
                            height: 14
                            anchors.left: parent.left
                            anchors.leftMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        EditPaneText {
                            objectName: "configCell"
                            anchors.fill: parent
                            anchors.leftMargin: 22
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            text: confCell.display
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: ui.paneControlColor
                        }
                        MouseArea {
                            anchors.fill: parent
                            onPressed: confCell.view.selectionModel.setCurrentIndex(
                                           confCell.view.modelIndex(confCell.column, confCell.row), ItemSelectionModel.NoUpdate)
                            onClicked: {
                                if (confCell.id !== -1)
                                    pane.confModel.setCurrentConf(confCell.id)
                            }
                        }
                    }
                }
            }
        }

        ConfigurationResults {
            width: content.width
            treeModel: calcModel.opTreeModel
            paneModel: calcModel
            targetName: calcModel.targetName
            confDataText: calcModel.confDataText
            jointValueText: calcModel.jointValueText
            treeHeight: 350
        }
    }
}
