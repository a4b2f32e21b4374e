import QtQuick
import QtQuick.Controls
import vantrel

// The menu of one view point.
TMenu {
    id: viewPointMenu
    objectName: "viewPointMenu"

    property var viewPointId: 0

    MenuItem {
        objectName: "moveToViewPoint"
        text: qsTr("Move to Viewpoint")
        onTriggered: vtl.invokeAction("movetoViewPoint", [viewPointMenu.viewPointId])
    }
    MenuItem {
        objectName: "updateViewPoint"
        text: qsTr("Update Viewpoint")
        onTriggered: vtl.invokeAction("updateViewPoint", [viewPointMenu.viewPointId])
    }
    MenuItem {
        objectName: "deleteViewPoint"
        action: DeleteObjectAction {
            text: qsTr("Delete")
            objectId: viewPointMenu.viewPointId
            objectType: TreeModel.ItemType.ViewPoint
            menu: viewPointMenu
            onTriggered: graphicsModel.viewpointSelected = false
        }
    }
}
