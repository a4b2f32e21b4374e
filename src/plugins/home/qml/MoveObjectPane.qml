import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Moves the source object under a new parent picked in the tree.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "moveObjectPane"

    implicitWidth: 320
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin + 8

    MoveObjectPaneModel {
        id: moveModel
        onPaneShouldClose: signalAssistant.closeActionDialog()
    }

    Component.onDestruction: moveModel.setInputChecked(false)

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Column {
            width: parent.width
            spacing: ui.paneUnderControlMargin
            enabled: moveModel.sourceMovable

            EditPaneText { text: qsTr("Parent") }
            SelectionInput {
                objectName: "moveParentInput"
                width: parent.width
                checked: true
                text: moveModel.targetName
                onCheckedChanged: moveModel.setInputChecked(checked)
                Component.onCompleted: moveModel.setInputChecked(checked)
            }
            WarningBox {
                objectName: "moveInvalidParent"
                width: parent.width
                color: ui.paneBgColor
                visible: moveModel.targetId !== moveModel.parentId && !moveModel.targetAddable
                text: qsTr("Parent Object is Invalid")
            }
            CheckBox {
                id: keepPosition
                objectName: "moveKeepPosition"
                text: qsTr("Keep Position of the Source Object")
                checked: false
            }
            Item {
                width: content.width
                height: okButton.height
                PushButton {
                    id: okButton
                    objectName: "moveOkButton"
                    anchors.right: parent.right
                    text: qsTr("OK")
                    enabled: moveModel.targetAddable
                    ToolTip.visible: hovered && !enabled
                    ToolTip.text: !moveModel.sourceMovable ? qsTr("A subobject of a library-connected object stays where it is")
                                : moveModel.targetId === moveModel.parentId ? qsTr("Pick the new parent in the tree")
                                : qsTr("The picked object cannot hold the source object")
                    onClicked: {
                        moveModel.move(keepPosition.checked)
                        signalAssistant.closeActionDialog()
                    }
                }
            }
        }
        EditPaneText {
            objectName: "moveSourceWarning"
            visible: !moveModel.sourceMovable
            width: parent.width
            wrapMode: Text.WordWrap
            color: "red"
            text: qsTr("Moving a subobject of a library-connected object is not allowed.")
        }
    }
}
