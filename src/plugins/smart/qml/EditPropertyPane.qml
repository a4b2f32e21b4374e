import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// The values of one component: an editor per visible property and a button
// per signal that flips its value. Opened with the properties "componentId"
// and "componentName".
Rectangle {
    id: pane
    objectName: "editPropertyPane"
    color: ui.paneBgColor

    property int componentId: 0
    property string componentName
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 160
    property var rows: []
    // The object editor that takes the tree's selection, if any: one at a time.
    property var picking: null

    implicitWidth: 480
    implicitHeight: Math.min(640, content.implicitHeight + applyButton.height + 3 * ui.paneTopMargin)

    SmartComponentModel {
        id: componentModel
        componentId: pane.componentId
        onPropertiesChanged: pane.refresh()
    }
    // A hidden input is one the component does not read now (a logic gate's
    // InputB under NOT or NOP): it gets no button.
    SmartComponentModel {
        id: shownInputs
        componentId: pane.componentId
        onlyVisible: true
    }

    // A read-only value follows the component (a counter's count after its
    // Increase button), once for all the changes of one turn; the values
    // being edited stay as typed.
    Connections {
        target: editSmartComponentModel
        function onScPropertyValueChanged(propertyId, scId) {
            if (scId === pane.componentId)
                Qt.callLater(pane.refreshReadOnly)
        }
    }
    function refreshReadOnly() {
        const list = componentModel.properties
        if (!list)
            return
        for (let i = 0; i < list.rowCount(); ++i) {
            const fresh = list.getPropertyModel(i)
            if (!fresh.readonly)
                continue
            for (let j = 0; j < editors.count; ++j) {
                const loader = editors.itemAt(j)
                if (loader && loader.row.id === fresh.id && loader.item)
                    loader.item.row = fresh
            }
        }
    }

    function refresh() {
        const found = []
        const list = componentModel.properties
        if (list)
            for (let i = 0; i < list.rowCount(); ++i)
                found.push(list.getPropertyModel(i))
        rows = found
    }
    // The value being edited of a property, for editors that depend on it.
    function valueOf(propertyId) {
        for (let i = 0; i < editors.count; ++i) {
            const loader = editors.itemAt(i)
            if (loader && loader.row.id === propertyId && loader.item)
                return loader.item.value
        }
        return undefined
    }
    function editedValues() {
        const map = {}
        for (let i = 0; i < editors.count; ++i) {
            const loader = editors.itemAt(i)
            if (loader && loader.item && !loader.row.readonly)
                map[String(loader.row.id)] = loader.item.value
        }
        return map
    }
    function allValid() {
        for (let i = 0; i < editors.count; ++i) {
            const loader = editors.itemAt(i)
            if (!loader || !loader.item)
                continue
            if (!loader.item.valid || !componentModel.isValueValid(loader.row.id, loader.item.value))
                return false
        }
        return true
    }

    Component.onCompleted: {
        refresh()
        signalAssistant.setActionDialogTitle(qsTr("Edit SmartComponent: ") + componentName)
    }

    ScrollView {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: applyButton.top
        anchors.margins: ui.paneTopMargin
        contentWidth: availableWidth
        Column {
            id: content
            width: pane.width - 2 * ui.paneTopMargin
            spacing: ui.paneUnderControlMargin

            EditPaneText { text: qsTr("Properties"); font.bold: true }
            Repeater {
                id: editors
                model: pane.rows
                Item {
                    id: editorRow
                    required property var modelData
                    readonly property var row: modelData
                    readonly property var item: editorLoader.item
                    objectName: "propertyEditorRow"
                    width: content.width
                    height: pane.rowHeight
                    EditPaneText {
                        width: pane.labelWidth
                        height: pane.rowHeight
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: editorRow.row.name + (editorRow.row.unit ? " (" + editorRow.row.unit + ")" : "")
                    }
                    Loader {
                        id: editorLoader
                        x: pane.labelWidth
                        width: content.width - pane.labelWidth - 20
                        height: pane.rowHeight
                        source: editorRow.row.source
                        onLoaded: {
                            item.componentId = pane.componentId
                            item.row = editorRow.row
                            if (item.pane !== undefined)
                                item.pane = pane
                            item.anchors.fill = editorLoader
                        }
                    }
                    Label {
                        x: content.width - 16
                        height: pane.rowHeight
                        verticalAlignment: Text.AlignVCenter
                        visible: editorLoader.item ? !(editorLoader.item.valid
                                 && componentModel.isValueValid(editorRow.row.id, editorLoader.item.value)) : false
                        color: "#ff5a5a"
                        text: "!"
                    }
                }
            }

            EditPaneText { text: qsTr("Signals"); font.bold: true }
            // One signal button per row, inputs first; each follows its
            // signal, so it shows every change, its own and those of a run.
            Column {
                id: signalRows
                width: content.width
                spacing: 6
                readonly property var inputs: Array.from(shownInputs.inputSignals)
                readonly property var outputs: Array.from(componentModel.outputSignals)
                Repeater {
                    model: signalRows.inputs.concat(signalRows.outputs)
                    TSignalButton {
                        id: signalRow
                        required property var modelData
                        required property int index
                        width: signalRows.width
                        textCenter: true
                        componentId: pane.componentId
                        sgData: signal
                        // Outputs are set by hand only on user components.
                        enabled: index < signalRows.inputs.length
                                 || editSmartComponentModel.isUserComponent(pane.componentId)
                        handleSignal: function(newValue) {
                            editSmartComponentModel.setDSignalValue(signalRow.componentId, signalRow.modelData, newValue)
                        }
                        ComponentSignalModel {
                            id: signal
                            componentId: pane.componentId
                            // The component first: the signal resolves when its id is written.
                            Component.onCompleted: signalId = signalRow.modelData
                        }
                    }
                }
            }
        }
    }

    // Outside the scrolled list, so it stays in reach however many rows.
    PushButton {
        id: applyButton
        objectName: "applyPropertiesButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: ui.paneTopMargin
        text: qsTr("Apply")
        enabled: pane.componentId !== 0 && pane.allValid()
        onClicked: {
            editSmartComponentModel.setPropertyValue(pane.componentId, pane.editedValues())
            actionDialog.close()
        }
    }
}
