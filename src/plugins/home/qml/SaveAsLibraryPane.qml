import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import vantrel
import plugin.home

// Saves a top-level robot, tool, device or smart component as a user
// library file in a chosen folder.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "saveAsLibraryPane"

    readonly property int labelWidth: 90
    readonly property bool saved: libraryModel.saved
    readonly property bool nested: libraryModel.nested

    implicitWidth: 600
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    SaveAsLibraryModel {
        id: libraryModel
        onTitleChanged: nameInput.text = title
        onPaneShouldClose: signalAssistant.closeActionDialog()
    }

    function save() {
        if (libraryModel.saveAsLibraryWithPath(pathInput.text, nameInput.displayText))
            signalAssistant.closeActionDialog()
    }
    function accept() {
        const folder = pathInput.text
        const error = environment.checkInput(nameInput.displayText, ".vtlib", folder)
        switch (error) {
        case 0: pane.save(); break
        case 1: vtl.messageBox(qsTr("File name cannot be empty, please input!")).show(); break
        case 2: break
        case 3:
            vtl.messageBox(qsTr("The model already exists. Are you sure you want to replace it?"))
                .setButtons(0x4000 | 0x10000).onYes(function() { pane.save() }).show()
            break
        default: vtl.messageBox(qsTr("The folder name is invalid!")).show()
        }
        environment.lastOpenedLibraryFolder = folder
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: ui.paneSingleLineControlHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin
        enabled: !pane.saved && !pane.nested

        Row {
            z: 1
            Label { text: qsTr("Name") }
            TTextInput {
                id: nameInput
                objectName: "libraryNameInput"
                width: content.width - pane.labelWidth
                onDisplayTextChanged: errorType = nameManager.isNameValid(displayText)
            }
        }
        Row {
            spacing: 6
            Label { text: qsTr("Save Path") }
            TTextInput {
                id: pathInput
                objectName: "libraryPathInput"
                width: content.width - pane.labelWidth - browseButton.width - 6
                text: environment.lastOpenedLibraryFolder
            }
            PushButton {
                id: browseButton
                objectName: "libraryBrowseButton"
                text: qsTr("Browse")
                onClicked: folderDialog.open()
            }
        }
        EditPaneText {
            objectName: "libraryNestedWarning"
            visible: pane.nested
            color: "red"
            text: qsTr("Only top-level objects can be saved as libraries.")
        }
        Item {
            width: content.width
            height: saveButton.height
            PushButton {
                id: saveButton
                objectName: "saveLibraryButton"
                anchors.right: parent.right
                text: qsTr("Save")
                enabled: nameInput.errorType === NameManager.ErrorType.None
                ToolTip.visible: hovered && !enabled
                ToolTip.text: pane.saved ? qsTr("The object is saved as a library already")
                            : pane.nested ? qsTr("Only top-level objects can be saved as libraries.")
                            : qsTr("The name is empty, not valid or taken.")
                onClicked: pane.accept()
            }
        }
    }

    FolderDialog {
        id: folderDialog
        objectName: "libraryFolderDialog"
        title: qsTr("Save Path")
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onVisibleChanged: if (visible && typeof fileDialogAdapter !== "undefined") fileDialogAdapter.adapt(folderDialog)
        onAccepted: pathInput.text = decodeURIComponent(selectedFolder.toString().replace(/^file:\/\//, ""))
    }
}
