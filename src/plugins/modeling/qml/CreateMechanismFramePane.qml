import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// A robot's wrist frame or a device frame: its name, its link, whether it
// is a device's mounting frame, and its pose relative to the base frame,
// previewed while it is edited.
Rectangle {
    id: pane

    color: ui.paneBgColor

    property var parentModel: null
    readonly property bool isManip: parentModel !== null && parentModel.mechanismType === 2
    readonly property bool isNew: frameModel.frameId === 0
    readonly property bool nameOk: parentModel !== null
                                   && ((!isNew && nameInput.displayText === parentModel.getFrameName(frameModel.frameId))
                                       || Number(nameManager.isNameValidAndInUse(parentModel, nameInput.displayText))
                                          === NameManager.ErrorType.None)

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    CreateMechanismFrameModel {
        id: frameModel
    }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) {
            pane.parentModel = args[1]
            frameModel.initData(Number(args[0]), pane.parentModel)
            nameInput.text = frameModel.name
            linkList.currentIndex = linkList.indexOfValue(frameModel.parentLinkId)
            const kind = pane.isManip ? qsTr("Wrist Frame") : qsTr("Device Frame")
            childActionDialog.title = pane.isNew
                ? (pane.isManip ? qsTr("Create Wrist Frame") : qsTr("Create Device Frame"))
                : (pane.isManip ? qsTr("Modify Wrist Frame - ") : qsTr("Modify Device Frame - ")) + frameModel.name
            poseEditor.setFocusX()
        }
    }
    Component.onDestruction: if (isNew && parentModel) parentModel.removePreviewedVisual()

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: pane.isManip ? qsTr("Wrist Frame Name") : qsTr("Device Frame Name") }
        TTextInput {
            id: nameInput
            objectName: "frameNameInput"
            width: column.width
            height: ui.paneSingleLineControlHeight
            onDisplayTextChanged: if (pane.nameOk) frameModel.name = displayText
        }
        CheckBox {
            objectName: "setAsMountingFrame"
            visible: pane.parentModel !== null && pane.parentModel.mechanismType === 3
            text: qsTr("Set as Mounting Frame")
            checked: frameModel.mounting
            onClicked: frameModel.mounting = checked
        }
        EditPaneText { text: qsTr("Belongs to Link") }
        ListBox {
            id: linkList
            objectName: "frameLinkList"
            width: column.width
            height: ui.paneSingleLineControlHeight
            model: frameModel.links
            textRole: "name"
            valueRole: "id"
            onActivated: {
                pane.parentModel.setLinkVisualHighlighted(currentValue)
                frameModel.parentLinkId = currentValue
            }
        }
        PoseEditor {
            id: poseEditor
            objectName: "framePoseEditor"
            width: column.width
            model: frameModel.framePoseEditor
            function apply() {
                if (frameModel.parentLinkId !== 0)
                    frameModel.setFramePose(editingPos, quaternion)
            }
            onEditingPosChanged: apply()
            onQuaternionChanged: apply()
        }
        WhyDisabled {
        anchors.right: parent.right
        reason: qsTr("The name is empty, not valid or taken.")
        PushButton {
            objectName: "frameOk"
            text: qsTr("OK")
            enabled: pane.nameOk
            onClicked: {
                if (pane.isNew)
                    frameModel.createFrame()
                else
                    frameModel.modifyFrame()
                childActionDialog.close()
            }
        }
        }
    }
}
