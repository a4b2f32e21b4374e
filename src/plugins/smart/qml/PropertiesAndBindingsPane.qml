import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// The component's dynamic properties and the property bindings it owns.
Item {
    id: tab
    objectName: "propertiesAndBindingsPane"
    property var model
    readonly property int componentId: model ? model.componentId : 0

    DynamicPropertyTableModel { id: propertiesTable; sourceModel: tab.model ? tab.model.properties : null }
    PropertyConnectionsTableModel { id: bindingsTable }
    function refresh() {
        if (componentId !== 0)
            bindingsTable.setComponentId(componentId)
    }
    onComponentIdChanged: refresh()
    Component.onCompleted: refresh()

    Column {
        width: tab.width
        spacing: 8
        PushButton {
            objectName: "addPropertyButton"
            width: 180
            text: qsTr("Add Dynamic Property")
            onClicked: actionDialog.openPane("qrc:/smart/AddPropertyPane.qml", [tab.componentId])
        }
        EditorTable {
            id: propertyTable
            objectName: "propertiesTable"
            width: parent.width
            rowName: "propertyRow"
            model: propertiesTable
            titles: [qsTr("Name"), qsTr("Type"), qsTr("Value")]
            onRowMenu: (row) => propertyMenu.popup()
        }
        PushButton {
            objectName: "addBindingButton"
            width: 160
            text: qsTr("Add Binding")
            onClicked: actionDialog.openPane("qrc:/smart/CreateBindingPane.qml", [tab.componentId])
        }
        EditorTable {
            id: bindingTable
            objectName: "bindingsTable"
            width: parent.width
            rowName: "bindingRow"
            model: bindingsTable
            titles: [qsTr("Source Object"), qsTr("Source Property"), qsTr("Target Object"), qsTr("Target Property")]
            onRowMenu: (row) => bindingMenu.popup()
        }
    }

    function propertyIdAt(row) {
        const list = tab.model ? tab.model.properties : null
        return list && row >= 0 && row < list.rowCount() ? list.getPropertyModel(row).id : 0
    }
    TMenu {
        id: propertyMenu
        MenuItem {
            text: qsTr("Edit Property")
            onTriggered: actionDialog.openPane("qrc:/smart/AddPropertyPane.qml",
                                               [tab.componentId, tab.propertyIdAt(propertyTable.currentRow)])
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: vtl.invokeAction("vtl.deleteComponentProperty",
                                          [tab.propertyIdAt(propertyTable.currentRow), tab.componentId])
        }
    }
    TMenu {
        id: bindingMenu
        MenuItem {
            text: qsTr("Property")
            onTriggered: actionDialog.openPane("qrc:/smart/CreateBindingPane.qml",
                                               [tab.componentId, bindingsTable.getItemId(bindingTable.currentRow)])
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: vtl.invokeAction("vtl.deletePropertyBinding",
                                          [tab.componentId, bindingsTable.getItemId(bindingTable.currentRow)])
        }
    }
}
