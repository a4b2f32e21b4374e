import QtQuick
import QtQuick.Controls

// Shows or hides the selection; an unknown visibility counts as shown.
Action {
    property bool selVisibility: treeSelectionModel.selection.visibility === undefined
                                 || treeSelectionModel.selection.visibility === null
                                 ? true : treeSelectionModel.selection.visibility

    checkable: true
    checked: selVisibility
    text: qsTr("Visible")
    onTriggered: treeSelectionModel.setSelectionVisibility(!selVisibility)
}
