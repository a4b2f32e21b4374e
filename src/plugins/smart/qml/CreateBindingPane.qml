import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// Adds or edits a property binding of a component: opened with (component)
// to add one, with (component, binding) to edit it. Only properties of the
// source property's type are offered as targets.
Rectangle {
    id: pane
    objectName: "createBindingPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 130
    readonly property bool createMode: bindingModel.bindingId === 0

    implicitWidth: 460
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateBindingPaneModel { id: bindingModel }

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

    property bool opened: false

    function open(args) {
        if (pane.opened || args.length === 0)
            return
        pane.opened = true
        bindingModel.componentId = args[0]
        if (args.length > 1) {
            bindingModel.bindingId = args[1]
            // The loaded ends are stored without announcing them: announce
            // them now, so the lists are built for them.
            const ends = [bindingModel.sourceObjectId, bindingModel.sourcePropertyId,
                          bindingModel.targetObjectId, bindingModel.targetPropertyId]
            bindingModel.sourceObjectId = 0
            bindingModel.targetObjectId = 0
            bindingModel.sourceObjectId = ends[0]
            bindingModel.sourcePropertyId = 0
            bindingModel.sourcePropertyId = ends[1]
            bindingModel.targetObjectId = ends[2]
            bindingModel.targetPropertyId = ends[3]
            pane.pick(sourceObjectBox, bindingModel.candidateObjects, ends[0])
            pane.pick(targetObjectBox, bindingModel.candidateObjects, ends[2])
            pane.pick(targetPropertyBox, bindingModel.targetProperties, ends[3])
            bindingModel.targetPropertyId = ends[3]
        }
        signalAssistant.setActionDialogTitle(
            (pane.createMode ? qsTr("Add Binding: ") : qsTr("Edit Binding: "))
            + editSmartComponentModel.getComponentName(bindingModel.componentId))
    }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) { pane.open(args) }
    }

    Connections {
        target: bindingModel
        function onCandidateObjectsChanged() {
            bindingModel.sourceObjectId = pane.pick(sourceObjectBox, bindingModel.candidateObjects,
                                                    bindingModel.sourceObjectId)
            bindingModel.targetObjectId = pane.pick(targetObjectBox, bindingModel.candidateObjects,
                                                    bindingModel.targetObjectId)
        }
        function onSourcePropertiesChanged() {
            bindingModel.sourcePropertyId = pane.pick(sourcePropertyBox, bindingModel.sourceProperties,
                                                      bindingModel.sourcePropertyId)
        }
        function onTargetPropertiesChanged() {
            bindingModel.targetPropertyId = pane.pick(targetPropertyBox, bindingModel.targetProperties,
                                                      bindingModel.targetPropertyId)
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
                onActivated: bindingModel.sourceObjectId = currentValue
            }
        }
        Row {
            Label { text: qsTr("Source Property") }
            ListBox {
                id: sourcePropertyBox
                objectName: "sourcePropertyBox"
                width: content.width - pane.labelWidth
                textRole: "name"
                valueRole: "value"
                onActivated: bindingModel.sourcePropertyId = currentValue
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
                onActivated: bindingModel.targetObjectId = currentValue
            }
        }
        Row {
            Label { text: qsTr("Target Property") }
            ListBox {
                id: targetPropertyBox
                objectName: "targetPropertyBox"
                width: content.width - pane.labelWidth
                textRole: "name"
                valueRole: "value"
                displayText: count === 0 ? qsTr("No property to bind") : currentText
                onActivated: bindingModel.targetPropertyId = currentValue
            }
        }
        PushButton {
            objectName: "confirmBindingButton"
            anchors.right: parent.right
            text: pane.createMode ? qsTr("Create") : qsTr("Apply")
            enabled: bindingModel.sourceObjectId !== 0 && bindingModel.sourcePropertyId !== 0
                     && bindingModel.targetObjectId !== 0 && bindingModel.targetPropertyId !== 0
            onClicked: {
                const ends = [bindingModel.sourceObjectId, bindingModel.sourcePropertyId,
                              bindingModel.targetObjectId, bindingModel.targetPropertyId]
                if (pane.createMode)
                    vtl.invokeAction("createPropertyBinding", ends.concat([bindingModel.componentId]))
                else
                    vtl.invokeAction("modifyPropertyBinding",
                                     ends.concat([bindingModel.bindingId, bindingModel.componentId]))
                actionDialog.close()
            }
        }
    }
}
