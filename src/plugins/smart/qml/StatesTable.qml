import QtQuick
import QtQuick.Controls
import vantrel

// The station's saved states with a row menu to load, show or delete one.
Rectangle {
    id: table
    objectName: "statesTable"
    color: ui.tableViewBgColor
    border.color: "#3c4048"

    property var states: []
    property int currentRow: -1
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property var titles: [qsTr("Name"), qsTr("Date"), qsTr("Description")]
    readonly property real columnWidth: (width - 2) / 3

    function stateIdAt(row) { return row >= 0 && row < states.length ? states[row].stateId : 0 }

    implicitHeight: rowHeight * (Math.max(states.length, 3) + 1) + 2

    Column {
        x: 1
        y: 1
        Row {
            Repeater {
                model: table.titles
                Label {
                    required property string modelData
                    width: table.columnWidth
                    height: table.rowHeight
                    leftPadding: 6
                    verticalAlignment: Text.AlignVCenter
                    font.bold: true
                    text: modelData
                    background: Rectangle { color: "#30343c" }
                }
            }
        }
        Repeater {
            model: table.states
            Rectangle {
                id: stateRow
                required property var modelData
                required property int index
                objectName: "stateRow"
                width: table.width - 2
                height: table.rowHeight
                color: index === table.currentRow ? "#2f5f8f" : "transparent"
                Row {
                    Repeater {
                        model: [stateRow.modelData.name,
                                Qt.formatDateTime(stateRow.modelData.timestamp, Qt.locale().dateTimeFormat(Locale.ShortFormat)),
                                stateRow.modelData.desc]
                        Label {
                            required property string modelData
                            width: table.columnWidth
                            height: table.rowHeight
                            leftPadding: 6
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: modelData
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (mouse) => {
                        table.currentRow = stateRow.index
                        if (mouse.button === Qt.RightButton)
                            stateMenu.popup()
                    }
                }
            }
        }
    }

    TMenu {
        id: stateMenu
        // Bound to the motion status itself: a call of the model's isIdle()
        // would be read once, and the menu would not follow a run.
        enabled: typeof simulationControlModel === "undefined"
                 || simulationControlModel.motionStatus === 0 || simulationControlModel.motionStatus === 3
        MenuItem {
            text: qsTr("Load State")
            onTriggered: vtl.invokeAction("vtl.loadSimulationState", [table.stateIdAt(table.currentRow)])
        }
        MenuItem {
            objectName: "stateDetailsItem"
            text: qsTr("Details")
            onTriggered: actionDialog.openModalPane("qrc:/smart/StateDetailsPane.qml", table.stateIdAt(table.currentRow))
        }
        MenuItem {
            objectName: "deleteStateItem"
            text: qsTr("Delete")
            onTriggered: vtl.invokeAction("vtl.removeState", [table.stateIdAt(table.currentRow)])
        }
    }
}
