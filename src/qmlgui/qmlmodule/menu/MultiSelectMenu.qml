import QtQuick
import QtQuick.Controls
import vantrel

// The menu of a multiple selection.
TMenu {
    id: multiSelectMenu

    Action {
        text: qsTr("Translate")
        onTriggered: actionDialog.openPane("qrc:/home/TranslateObjectsPane.qml", [])
    }
    DeleteMenuItem {
        objectType: treeSelectionModel.selection.type
    }
}
