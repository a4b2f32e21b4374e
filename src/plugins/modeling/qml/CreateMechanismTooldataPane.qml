import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// One tool data of a tool being defined: its tool frame relative to the base
// frame and its load (mass, centre of gravity, moments of inertia).
Rectangle {
    id: pane

    color: ui.paneBgColor

    property var parentModel: null
    readonly property bool isNew: tooldataModel.frameId === 0
    readonly property bool nameOk: parentModel !== null
                                   && ((!isNew && nameInput.displayText === parentModel.getFrameName(tooldataModel.frameId))
                                       || Number(nameManager.isNameValidAndInUse(parentModel, nameInput.displayText))
                                          === NameManager.ErrorType.None)

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    CreateMechanismTooldataModel {
        id: tooldataModel
    }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) {
            pane.parentModel = args[1]
            tooldataModel.initData(Number(args[0]), pane.parentModel)
            nameInput.text = tooldataModel.name
            cogInput.setPos(tooldataModel.cog)
            inertiaInput.setPos(tooldataModel.inertia)
            mass.setValue(tooldataModel.mass)
            childActionDialog.title = pane.isNew ? qsTr("Create Tooldata")
                                                 : qsTr("Modify Tooldata - ") + tooldataModel.name
            if (pane.parentModel.baseLinkId !== 0)
                pane.parentModel.setLinkVisualHighlighted(pane.parentModel.baseLinkId)
        }
    }
    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onSnappedPositionClicked(x, y, z, modifiers) {
            if (pane.parentModel && cogInput.selected)
                cogInput.setPos(pane.parentModel.getRelPosToBf(x, y, z))
        }
    }
    Component.onDestruction: if (isNew && parentModel) parentModel.removePreviewedVisual()

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Tooldata Name") }
        TTextInput {
            id: nameInput
            objectName: "tooldataNameInput"
            width: column.width
            height: ui.paneSingleLineControlHeight
            onDisplayTextChanged: if (pane.nameOk) tooldataModel.name = displayText
        }
        EditPaneText { text: qsTr("Tool Frame") }
        PoseEditor {
            id: poseEditor
            objectName: "tooldataPoseEditor"
            width: column.width
            model: tooldataModel.framePoseEditor
            onEditingPosChanged: tooldataModel.setFramePose(editingPos, quaternion)
            onQuaternionChanged: tooldataModel.setFramePose(editingPos, quaternion)
            onPosInputSelectedChanged: if (posInputSelected) cogInput.selected = false
            onCheckedChanged: if (checked) cogInput.selected = false
        }
        EditPaneText { text: qsTr("Load Data") }
        NumberRow {
            id: mass
            objectName: "tooldataMass"
            width: column.width
            text: qsTr("Mass (Kg)")
            from: 0
            to: 100000
            step: 1
            onValueChanged: tooldataModel.mass = value
        }
        PointInput {
            id: cogInput
            objectName: "tooldataCog"
            width: column.width
            text: qsTr("Center of Gravity (mm)")
            onClicked: {
                poseEditor.checked = false
                // Snapped clicks would otherwise fill the tool frame's
                // position and the centre of gravity at once.
                poseEditor.posInputSelected = false
                selected = true
            }
            onEditingPosChanged: tooldataModel.cog = editingPos
        }
        PointInput {
            id: inertiaInput
            objectName: "tooldataInertia"
            width: column.width
            text: qsTr("Moment of Inertia Ix, Iy, Iz")
            onClicked: {
                poseEditor.checked = false
                cogInput.selected = false
            }
            onEditingPosChanged: tooldataModel.inertia = editingPos
        }
        WhyDisabled {
        anchors.right: parent.right
        reason: pane.nameOk ? qsTr("A tool data needs a mass above 0.") : qsTr("The name is empty, not valid or taken.")
        PushButton {
            objectName: "tooldataOk"
            text: qsTr("OK")
            enabled: pane.nameOk && mass.value > 0
            onClicked: {
                if (pane.isNew)
                    tooldataModel.createFrame()
                else
                    tooldataModel.modifyFrame()
                childActionDialog.close()
            }
        }
        }
    }
}
