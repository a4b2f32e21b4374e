import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// Adds or edits an I/O connection of a component: opened with (component)
// to add one, with (component, connection) to edit it. Only signals that the
// wiring rules allow are offered as targets.
Rectangle {
    id: pane
    objectName: "createConnectionPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 130

    // The chosen ends; kept while the lists are rebuilt.
    property int sourceObject: 0
    property int sourceSignal: 0
    property int targetObject: 0
    property int targetSignal: 0

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateSignalConnectionModel { id: connModel }

    // Selects `wanted` in the box, or the first entry; gives the chosen value.
    function pick(box, list, wanted) {
        box.model = list
        let index = -1
        for (let i = 0; i < list.length; ++i)
            if (list[i].value === wanted)
                index = i
        if (index < 0 && list.length > 0)
            index = 0
        box.currentIndex = index
        return index < 0 ? 0 : list[index].value
    }

    Connections {
        target: connModel
        function onCandidateObjectsChanged() {
            pane.sourceObject = pane.pick(sourceObjectBox, connModel.candidateObjects, pane.sourceObject)
            pane.targetObject = pane.pick(targetObjectBox, connModel.candidateObjects, pane.targetObject)
            connModel.setSourceObject(pane.sourceObject)
            connModel.setTargetObject(pane.targetObject)
        }
        function onSourceSignalsChanged() {
            pane.sourceSignal = pane.pick(sourceSignalBox, connModel.sourceSignals, pane.sourceSignal)
            connModel.setSourceSignal(pane.sourceSignal)
        }
        function onTargetSignalsChanged() {
            pane.targetSignal = pane.pick(targetSignalBox, connModel.targetSignals, pane.targetSignal)
            connModel.setTargetSignal(pane.targetSignal)
        }
        function onIsCreateModeChanged() {
            const data = connModel.connData
            if (connModel.isCreateMode || !data)
                return
            // The target object first: the target list is then built once
            // the source is known, and the signals wanted survive until then.
            pane.sourceObject = data.srcObjectId
            pane.targetObject = data.dstObjectId
            pane.pick(sourceObjectBox, connModel.candidateObjects, pane.sourceObject)
            pane.pick(targetObjectBox, connModel.candidateObjects, pane.targetObject)
            connModel.setTargetObject(pane.targetObject)
            pane.sourceSignal = data.srcSignalId
            pane.targetSignal = data.dstSignalId
            connModel.setSourceObject(pane.sourceObject)
        }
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

        Row {
            Label { text: qsTr("Source Object") }
            ListBox {
                id: sourceObjectBox
                objectName: "sourceObjectBox"
                width: content.width - pane.labelWidth
                textRole: "name"
                valueRole: "value"
                onActivated: {
                    pane.sourceObject = currentValue
                    connModel.setSourceObject(pane.sourceObject)
                }
            }
        }
        Row {
            Label { text: qsTr("Source Signal") }
            ListBox {
                id: sourceSignalBox
                objectName: "sourceSignalBox"
                width: content.width - pane.labelWidth
                textRole: "name"
                valueRole: "value"
                onActivated: {
                    pane.sourceSignal = currentValue
                    connModel.setSourceSignal(pane.sourceSignal)
                }
            }
        }
        Row {
            Label { text: qsTr("Target Object") }
            ListBox {
                id: targetObjectBox
                objectName: "targetObjectBox"
                width: content.width - pane.labelWidth
                textRole: "name"
                valueRole: "value"
                onActivated: {
                    pane.targetObject = currentValue
                    connModel.setTargetObject(pane.targetObject)
                }
            }
        }
        Row {
            Label { text: qsTr("Target Signal") }
            ListBox {
                id: targetSignalBox
                objectName: "targetSignalBox"
                width: content.width - pane.labelWidth
                textRole: "name"
                valueRole: "value"
                displayText: count === 0 ? qsTr("No signal to connect") : currentText
                onActivated: {
                    pane.targetSignal = currentValue
                    connModel.setTargetSignal(pane.targetSignal)
                }
            }
        }
        PushButton {
            objectName: "confirmConnectionButton"
            anchors.right: parent.right
            text: connModel.isCreateMode ? qsTr("Create") : qsTr("Apply")
            enabled: pane.sourceObject !== 0 && pane.sourceSignal !== 0 && pane.targetObject !== 0
                     && pane.targetSignal !== 0
            onClicked: {
                if (connModel.isCreateMode)
                    connModel.create()
                else
                    connModel.modify()
                actionDialog.close()
            }
        }
    }
}
