import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// Adds a dynamic property to a component, opened with (component), or edits
// one, opened with (component, property); the type is fixed when editing.
Rectangle {
    id: pane
    objectName: "addPropertyPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 140
    readonly property var types: ["Int32", "Double", "String", "Bool", "Vector3", "ObjectId"]
    property int componentId: 0
    property int propertyId: 0
    readonly property bool editMode: propertyId !== 0
    readonly property bool nameAcceptable: /^[A-Za-z][A-Za-z0-9_]*$/.test(nameField.text)
    property var editedRow: ({})

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    SmartComponentModel { id: componentModel }

    property bool opened: false
    function open(args) {
        if (opened || !args || args.length === 0)
            return
        opened = true
        componentId = args[0]
        componentModel.componentId = componentId
        if (args.length > 1 && args[1]) {
            const list = componentModel.properties
            for (let i = 0; list && i < list.rowCount(); ++i) {
                const row = list.getPropertyModel(i)
                if (row.id === args[1]) {
                    editedRow = row
                    nameField.text = row.name
                    descriptionField.text = row.description
                    typeBox.currentIndex = Math.max(0, types.indexOf(row.type))
                    readOnly.checked = row.readonly
                    hidden.checked = !row.visible
                }
            }
            propertyId = args[1]
            signalAssistant.setActionDialogTitle(qsTr("Edit Dynamic Property - ") + nameField.text)
        } else {
            signalAssistant.setActionDialogTitle(qsTr("Add Dynamic Property"))
        }
    }
    Connections {
        target: signalAssistant
        function onPaneOpened(args) { pane.open(args) }
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin
        readonly property int fieldWidth: width - pane.labelWidth

        Row {
            Label { text: qsTr("Property Name") }
            TTextField { id: nameField; objectName: "propertyNameField"; width: content.fieldWidth; selectByMouse: true }
        }
        Row {
            Label { text: qsTr("Description") }
            TTextField { id: descriptionField; width: content.fieldWidth; selectByMouse: true }
        }
        Row {
            Label { text: qsTr("Type") }
            ListBox {
                id: typeBox
                objectName: "propertyTypeBox"
                width: content.fieldWidth
                enabled: !pane.editMode
                model: pane.types
            }
        }
        Row {
            Label { text: qsTr("Value") }
            Loader {
                id: valueEditor
                objectName: "propertyValueEditor"
                width: content.fieldWidth
                height: pane.rowHeight
                source: "qrc:/smart/property/" + pane.types[Math.max(0, typeBox.currentIndex)] + "Property.qml"
                onLoaded: {
                    item.anchors.fill = valueEditor
                    if (pane.editMode && pane.editedRow.type === pane.types[typeBox.currentIndex])
                        item.row = pane.editedRow
                    else if (item.value === "" && typeBox.currentText !== "String")
                        item.value = typeBox.currentText === "Vector3" ? "0 0 0" : "0"
                }
            }
        }
        Row {
            spacing: 16
            CheckBox { id: readOnly; text: qsTr("Read-only") }
            CheckBox { id: hidden; text: qsTr("Hidden") }
        }
        PushButton {
            objectName: "confirmPropertyButton"
            anchors.right: parent.right
            text: pane.editMode ? qsTr("Apply") : qsTr("Create")
            enabled: pane.componentId !== 0 && pane.nameAcceptable && valueEditor.item !== null && valueEditor.item.valid
            onClicked: {
                const map = {"name": nameField.text, "description": descriptionField.text,
                             "type": pane.types[typeBox.currentIndex], "value": valueEditor.item.value,
                             "isReadOnly": readOnly.checked, "isHidden": hidden.checked}
                if (pane.editMode)
                    vtl.invokeAction("vtl.modifyComponentProperty", [map, pane.componentId, pane.propertyId])
                else
                    vtl.invokeAction("vtl.addComponentProperty", [map, pane.componentId])
                actionDialog.close()
            }
        }
    }
}
