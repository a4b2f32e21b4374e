import QtQuick
import QtQuick.Dialogs

// The file a tool-group key's action works on; the tool actions make it on
// the first such key and hand the chosen file to the key's action.
FileDialog {
    objectName: "toolActionFileDialog"
    property string action
    fileMode: FileDialog.OpenFile
}
