import QtQuick
import QtQuick.Dialogs

// The main window's file dialogs, which it loads on the first that it opens.
// Each mends Qt's own dialog once shown (the window's fileDialogAdapter).
Item {
    readonly property alias workspaceFolderDialog: workspaceFolderDialog
    readonly property alias openStationDialog: openStationDialog
    readonly property alias userLibraryDialog: userLibraryDialog
    readonly property alias saveStationAsDialog: saveStationAsDialog

    FolderDialog {
        id: workspaceFolderDialog
        title: qsTr("Folder of the new station")
        currentFolder: "file://" + (newStationDialogLoader.item ? newStationDialogLoader.item.workspacePath : "")
        property var nameField: null
        property var typed: null
        property var typedNameAccepted: null
        onVisibleChanged: if (visible) fileDialogAdapter.adapt(workspaceFolderDialog)
        onAccepted: if (newStationDialogLoader.item) newStationDialogLoader.item.workspacePath = vtlstation.toLocalPath(selectedFolder)
    }

    FileDialog {
        id: openStationDialog
        objectName: "openStationDialog"
        title: qsTr("Open station")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Stations (*.%1)").arg(vtlstation.fileExtension), qsTr("All files (*)")]
        currentFolder: "file://" + vtlstation.workspaceFolder
        acceptLabel: qsTr("Open")
        property var nameField: null
        property var typed: null
        property var typedNameAccepted: null
        onVisibleChanged: if (visible) fileDialogAdapter.adapt(openStationDialog)
        onAccepted: root.openStationFile(selectedFile)
    }

    // A user library file, imported through the home plug-in's pane.
    FileDialog {
        id: userLibraryDialog
        objectName: "userLibraryDialog"
        title: qsTr("Import User Library")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("User libraries (*.vtlib)")]
        currentFolder: "file://" + environment.lastOpenedLibraryFolder
        acceptLabel: qsTr("Open")
        property var nameField: null
        property var typed: null
        property var typedNameAccepted: null
        onVisibleChanged: if (visible) fileDialogAdapter.adapt(userLibraryDialog)
        onAccepted: {
            const path = vtlstation.toLocalPath(selectedFile)
            const data = homeMenuBarModel.getLibraryData(path)
            if (!homeMenuBarModel.isValidLibraryType(data.type)) {
                vtl.messageBox(qsTr("%1 is no user library file: it holds no robot, tool, device or smart component.")
                               .arg(path)).show()
                return
            }
            data.path = path
            signalAssistant.openActionDialog1("qrc:/home/ImportUserLibraryPane.qml", [data.type, data])
        }
    }

    FileDialog {
        id: saveStationAsDialog
        objectName: "saveStationAsDialog"
        title: qsTr("Save station as")
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("Save")
        defaultSuffix: vtlstation.fileExtension
        nameFilters: [qsTr("Stations (*.%1)").arg(vtlstation.fileExtension)]
        property var nameField: null
        property var typed: null
        property var typedNameAccepted: root.saveStationAsFile
        onVisibleChanged: if (visible) { typed = null; fileDialogAdapter.adapt(saveStationAsDialog) }
        onAccepted: {
            // A full path typed is that path, a relative one lies in the
            // folder shown when it was typed; Qt's own answer joins both.
            const typed = root.typedName(saveStationAsDialog, selectedFile)
            saveStationAsDialog.typed = null
            if (typed)
                root.saveStationAsFile(typed[0], typed[1])
            else
                root.saveStationAsFile(selectedFile, currentFolder)
        }
    }
}
