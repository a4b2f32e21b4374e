import QtQuick.Controls

// Opens the anchor pane in the action dialog for the object that was
// selected in the object tree when the menu was made.
Action {
    property var itemId: treeSelectionModel.getSelectedId()

    text: qsTr("View Anchor")
    onTriggered: actionDialog.openPane("qrc:/vantrel/menu/AnchorInfoPane.qml", [itemId])
}
