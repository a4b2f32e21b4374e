import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// An empty assembly with a name the station does not use yet.
Rectangle {
    id: pane
    objectName: "createAssemblyPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateAssemblyModel { id: assemblyModel }

    Action {
        id: createAction
        objectName: "createAssembly"
        property var args: [createAssemblyPane_name.displayText]
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Assembly Name") }
        TTextInput {
            id: createAssemblyPane_name
            objectName: "assemblyNameInput"
            width: content.width
            height: ui.paneSingleLineControlHeight
            text: assemblyModel.assemblyName
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        Item {
            width: content.width
            height: createAssemblyPane_createBtn.height
            PushButton {
                id: createAssemblyPane_createBtn
                objectName: "createButton"
                anchors.right: parent.right
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                text: qsTr("Create")
                enabled: Number(createAssemblyPane_name.errorType) === NameManager.ErrorType.None
                // The style's action runs the named action with its arguments.
                onClicked: {
                    createAction.trigger()
                    actionDialog.close()
                }
            }
        }
    }
}
