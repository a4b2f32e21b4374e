import QtQuick
import QtQuick.Controls
import vantrel

// The "Delete" entry of the object menus.
MenuItem {
    id: deleteItem

    property int objectId: 0
    property var objectType

    text: qsTr("Delete")
    enabled: deleteObjectAction.enabled

    action: DeleteObjectAction {
        id: deleteObjectAction
        text: qsTr("Delete")
        menu: deleteItem.menu
        objectId: deleteItem.objectId
        objectType: deleteItem.objectType
    }

    // The UI automation finds the entry by this id.
    Rectangle {
        id: deleteMenuItem
        objectName: "deleteMenuItem"
        anchors.fill: parent
        opacity: 0
        z: -1
    }
}
