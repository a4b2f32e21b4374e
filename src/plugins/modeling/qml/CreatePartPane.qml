import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// A part without bodies, with a name the station does not use yet.
Rectangle {
    id: pane
    objectName: "createPartPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateEmptyPartModel { id: partModel }

    Action {
        id: createAction
        objectName: "createEmptyPart"
        property var args: [partName.displayText]
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Part Name") }
        TTextInput {
            id: partName
            objectName: "partNameInput"
            width: content.width
            height: ui.paneSingleLineControlHeight
            text: partModel.partName
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        Item {
            width: content.width
            height: createBtn.height
            PushButton {
                id: createBtn
                objectName: "createButton"
                anchors.right: parent.right
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                text: qsTr("Create")
                enabled: Number(partName.errorType) === NameManager.ErrorType.None
                // The style's action runs the named action with its arguments.
                onClicked: {
                    createAction.trigger()
                    actionDialog.close()
                }
            }
        }
    }
}
