import QtQuick
import QtQuick.Controls

// The "Rename" entry: opens the rename field of the object's tree row.
MenuItem {
    id: renameItem

    property var delegateItem

    text: qsTr("Rename")

    action: Action {
        text: qsTr("Rename")
        onTriggered: renameItem.delegateItem.showRenameArea(renameItem.delegateItem)
    }

    // The UI automation finds the entry by this id.
    Rectangle {
        id: renameMenuItem
        objectName: "renameMenuItem"
        anchors.fill: parent
        opacity: 0
        z: -1
    }
}
