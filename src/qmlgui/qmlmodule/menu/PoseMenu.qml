import QtQuick
import QtQuick.Controls
import vantrel

// The "Pose" submenu of an object: manipulate, place, set normal to face,
// copy an orientation and apply it once.
TMenu {
    id: poseMenu

    property var current: treeSelectionModel.selection.current
    property int itemId: item.model.id

    // The place modes of the home plug-in's place pane.
    readonly property int onePoint: 0
    readonly property int twoPoint: 1
    readonly property int threePoint: 2

    width: 250
    title: qsTr("Pose")

    Action {
        text: qsTr("Manipulate")
        onTriggered: actionDialog.openPane("qrc:/home/ManipulateObjectPane.qml", [poseMenu.itemId])
    }
    TMenu {
        objectName: "placeObjectMenu"
        title: qsTr("Place Object")
        Action {
            text: qsTr("One Point")
            onTriggered: actionDialog.openPane("qrc:/home/PlaceObject.qml", [poseMenu.itemId, poseMenu.onePoint])
        }
        Action {
            text: qsTr("Two Points")
            onTriggered: actionDialog.openPane("qrc:/home/PlaceObject.qml", [poseMenu.itemId, poseMenu.twoPoint])
        }
        Action {
            text: qsTr("Three Points")
            onTriggered: actionDialog.openPane("qrc:/home/PlaceObject.qml", [poseMenu.itemId, poseMenu.threePoint])
        }
        Action {
            text: qsTr("Frame to Frame")
            onTriggered: {
                treeSelectionModel.clearSelection()
                actionDialog.openPane("qrc:/home/FrameToFrame.qml", [poseMenu.itemId])
            }
        }
    }
    MenuItem {
        objectName: "setNormalToFace"
        text: qsTr("Set Normal to Face")
        visible: item.model.type === TreeModel.ItemType.Frame || item.model.type === TreeModel.ItemType.ToolData
        height: visible ? implicitHeight : 0
        onTriggered: actionDialog.openPane("qrc:/home/SetNormalToFace.qml", [item.model.id])
    }
    Action {
        text: qsTr("Copy Orientation")
        onTriggered: root.copiedText = JSON.stringify({ "type": "copy_orient", "src": poseMenu.current.id,
                                                        "srcType": poseMenu.current.type })
    }
    Action {
        text: qsTr("Apply Copied Orientation")
        enabled: vtl.invokeAction("canApplyCopyOrient", [root.copiedText]) === true
                 && poseMenu.current.type !== TreeModel.ItemType.Manipulator
        onTriggered: {
            const record = JSON.parse(root.copiedText)
            vtl.invokeAction("copyOrientToSelection", [record.src])
            root.copiedText = ""
        }
    }
}
