import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// The component's I/O signals and the signal connections it owns, in firing
// order.
Item {
    id: tab
    objectName: "signalsAndConnectionsPane"
    property var model
    readonly property int componentId: model ? model.componentId : 0

    SignalsTableModel { id: signalsTable }
    SignalConnectionsTableModel { id: connectionsTable }
    function refresh() {
        if (componentId === 0)
            return
        signalsTable.setComponentId(componentId)
        connectionsTable.setComponentId(componentId)
    }
    onComponentIdChanged: refresh()
    Component.onCompleted: refresh()

    Column {
        width: tab.width
        spacing: 8
        PushButton {
            objectName: "addSignalsButton"
            width: 160
            text: qsTr("Add I/O Signals")
            onClicked: actionDialog.openPane("qrc:/smart/AddSignalPane.qml", [tab.componentId])
        }
        EditorTable {
            id: signalTable
            objectName: "signalsTable"
            width: parent.width
            rowName: "signalRow"
            model: signalsTable
            titles: [qsTr("Name"), "I/O", qsTr("Signal Type"), qsTr("Value")]
            onRowMenu: (row) => signalMenu.popup()
        }
        Row {
            spacing: 8
            PushButton {
                objectName: "addConnectionButton"
                width: 160
                text: qsTr("Add I/O Connection")
                onClicked: actionDialog.openPane("qrc:/smart/CreateConnectionPane.qml", [tab.componentId])
            }
            PushButton {
                objectName: "moveUpButton"
                width: 120
                text: qsTr("Move Up")
                enabled: connectionTable.currentRow > 0
                onClicked: {
                    const row = connectionTable.currentRow
                    vtl.invokeAction("vtl.moveSignalConnectionForward", [tab.componentId, connectionsTable.getItemId(row)])
                    // The moved connection stays the chosen row.
                    connectionTable.makeCurrent(row - 1)
                }
            }
        }
        EditorTable {
            id: connectionTable
            objectName: "connectionsTable"
            width: parent.width
            rowName: "connectionRow"
            model: connectionsTable
            titles: [qsTr("Source Object"), qsTr("Source Signal"), qsTr("Target Object"), qsTr("Target Signal")]
            onRowMenu: (row) => connectionMenu.popup()
        }
    }

    TMenu {
        id: signalMenu
        MenuItem {
            text: qsTr("Property")
            onTriggered: actionDialog.openPane("qrc:/smart/EditSignalPane.qml",
                                               [tab.componentId, signalsTable.getItemId(signalTable.currentRow)])
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: vtl.invokeAction("vtl.deleteComponentSignal",
                                          [signalsTable.getItemId(signalTable.currentRow), tab.componentId])
        }
    }
    TMenu {
        id: connectionMenu
        MenuItem {
            text: qsTr("Property")
            onTriggered: actionDialog.openPane("qrc:/smart/CreateConnectionPane.qml",
                                               [tab.componentId, connectionsTable.getItemId(connectionTable.currentRow)])
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: vtl.invokeAction("vtl.deleteSignalConnection",
                                          [tab.componentId, connectionsTable.getItemId(connectionTable.currentRow)])
        }
    }
}
