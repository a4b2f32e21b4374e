import QtQuick
import QtQuick.Controls
import vantrel

// The context menu of a Layout tree row: the mechanism, tool and body
// entries that the loaded plug-ins offer. An entry whose pane or named
// action is not there stays hidden; a row with no entry gets no menu.
TMenu {
    id: menu
    objectName: "layoutMenu"

    property int objectId: 0
    property int itemType: -1

    readonly property bool isMechanism: itemType === 2 || itemType === 3 || itemType === 9
    readonly property string mechanismPane: "qrc:/modeling/CreateMechanismPane.qml"
    readonly property string posePane: "qrc:/modeling/ManageMechanismPosePane.qml"
    readonly property string toolPane: "qrc:/modeling/CreateToolPane.qml"

    readonly property bool showModifyMechanism: isMechanism && vtlcore.hasResource(mechanismPane)
    readonly property bool showPoses: isMechanism && vtlcore.hasResource(posePane)
    readonly property bool showDismantle: isMechanism && vtl.revision >= 0 && vtl.isEnabled("dismantleMechanism")
    readonly property bool showModifyTool: itemType === 9 && vtlcore.hasResource(toolPane)
    readonly property bool showMoveToNewPart: itemType === 7 && vtl.revision >= 0 && vtl.isEnabled("moveBodiesToNewPart")
    // A device with a free mounting frame can become an external-axis unit.
    readonly property bool showSetAsExternalAxis: itemType === TreeModel.ItemType.Device
                                                  && typeof controllerModel !== "undefined"
                                                  && controllerModel.hasMountingFrame(objectId)
    readonly property string jogPane: "qrc:/controller/JogJointPane.qml"
    readonly property bool showJogJoint: (itemType === TreeModel.ItemType.Manipulator
                                          || itemType === TreeModel.ItemType.Device) && vtlcore.hasResource(jogPane)
    readonly property string jogLinearPane: "qrc:/controller/JogLinearPane.qml"
    readonly property bool showJogLinear: itemType === TreeModel.ItemType.Manipulator && vtlcore.hasResource(jogLinearPane)

    // Attachments change without the row changing: openFor bumps this so the
    // attach entries ask again.
    property int stamp: 0
    readonly property string attachPane: "qrc:/home/AttachObjectPane.qml"
    readonly property bool hasAttachments: typeof attachmentModel !== "undefined"
    readonly property bool showAttach: hasAttachments && stamp >= 0 && vtlcore.hasResource(attachPane)
                                       && attachmentModel.canSourceBeAttached(objectId, itemType)
    readonly property bool showDetach: hasAttachments && stamp >= 0 && attachmentModel.canDetach(objectId)

    // The home plug-in's pose entries, for objects that have a pose of their own.
    readonly property bool showPlace: [2, 3, 5, 6, 9, TreeModel.ItemType.Frame].includes(itemType)
                                      && vtlcore.hasResource("qrc:/home/ManipulateObjectPane.qml")
    readonly property bool showTranslate: stamp >= 0 && treeSelectionModel.getSelectedIds().length > 1
                                          && vtlcore.hasResource("qrc:/home/TranslateObjectsPane.qml")
    // A frame may be anchored to another object: the module's anchor pane names it.
    readonly property bool showAnchor: itemType === TreeModel.ItemType.Frame
    // The row the menu opened for; its rename field takes the new name.
    property Item row: null
    readonly property bool showRename: row !== null && objectId !== 0 && stamp >= 0 && row.renameEnabled === true
                                       && vtl.revision >= 0 && vtl.isEnabled("renameTreeItem")

    // The home plug-in's library, tree and frame entries, where their panes exist.
    readonly property bool showSaveAsLibrary: [2, 3, 4, 9].includes(itemType)
                                              && vtlcore.hasResource("qrc:/home/SaveAsLibraryPane.qml")
    readonly property bool showMoveTo: [3, 4, 5, 6, 7, 9].includes(itemType) && typeof movementModel !== "undefined"
                                       && vtlcore.hasResource("qrc:/home/MoveObjectPane.qml")
    readonly property bool showLocalOrigin: (itemType === 4 || itemType === 5)
                                            && vtlcore.hasResource("qrc:/home/SetLocalOriginPane.qml")
    readonly property bool showNormalToFace: [2, 3, 5, 6, 9, TreeModel.ItemType.Frame].includes(itemType)
                                             && vtlcore.hasResource("qrc:/home/SetNormalToFace.qml")
    readonly property bool showWorkEnvelope: itemType === 2 && vtlcore.hasResource("qrc:/home/ShowWorkEnvelopePane.qml")

    // A user component's editor, also after a reload or an undone delete.
    readonly property bool showEditComponent: itemType === TreeModel.ItemType.SmartComponent && stamp >= 0
                                              && typeof editSmartComponentModel !== "undefined"
                                              && editSmartComponentModel.isUserComponent(objectId)

    // "Delete" is offered for the kinds that can be deleted: a robot through
    // its named action, the others through the delete command of their kind.
    readonly property bool showDelete: objectId !== 0 && stamp >= 0 && vtl.revision >= 0
                                       && (itemType === TreeModel.ItemType.Manipulator
                                           ? vtl.isEnabled("deleteManipulator")
                                           : deleteObjectActionModel.hasDeleteCommand(objectId))

    function openPane(url, args) { if (actionDialog) actionDialog.openPane(url, args) }
    function countShown() {
        return [showModifyMechanism, showPoses, showDismantle, showModifyTool, showMoveToNewPart, showSetAsExternalAxis,
                showJogJoint, showJogLinear, showAttach, showDetach, showDetach, showPlace, showTranslate, showRename,
                showEditComponent, showDelete, showAnchor, showSaveAsLibrary, showMoveTo, showLocalOrigin,
                showNormalToFace, showWorkEnvelope].filter(b => b).length
    }
    // Opens beside the row's text; false when the row has no entry.
    function openFor(id, type, row) {
        objectId = id
        itemType = type
        menu.row = row
        ++stamp
        if (countShown() === 0)
            return false
        popup(row, Math.min(row.width / 2, 120), row.height)
        return true
    }

    MenuItem {
        id: layoutMenu_editComponent
        objectName: "layoutMenu_editComponent"
        text: qsTr("Edit Component")
        visible: menu.showEditComponent
        height: visible ? implicitHeight : 0
        onTriggered: editSmartComponentModel.openEditor(menu.objectId)
    }
    MenuItem {
        id: layoutMenu_modifyMechanism
        objectName: "layoutMenu_modifyMechanism"
        text: qsTr("Modify Mechanism")
        visible: menu.showModifyMechanism
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane(menu.mechanismPane, [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_mechanismPoses
        objectName: "layoutMenu_mechanismPoses"
        text: qsTr("Mechanism Poses")
        visible: menu.showPoses
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane(menu.posePane, [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_dismantle
        objectName: "layoutMenu_dismantle"
        text: qsTr("Dismantle")
        visible: menu.showDismantle
        height: visible ? implicitHeight : 0
        // A robot is taken apart for good (its task and program go with it,
        // and the station is saved): only after the user said so.
        onTriggered: {
            const id = menu.objectId
            if (menu.itemType !== TreeModel.ItemType.Manipulator) {
                vtl.invoke("dismantleMechanism", [id])
                return
            }
            vtl.messageBox(qsTr("Dismantle %1? Its task goes with it and the station is saved: this cannot be undone.")
                           .arg(menu.row ? menu.row.text : ""))
                .setButtons(0x4000 | 0x10000).onYes(function() { vtl.invoke("dismantleMechanism", [id]) }).show()
        }
    }
    MenuItem {
        id: layoutMenu_modifyTool
        objectName: "layoutMenu_modifyTool"
        text: qsTr("Modify Tool")
        visible: menu.showModifyTool
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane(menu.toolPane, [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_moveToNewPart
        objectName: "layoutMenu_moveToNewPart"
        text: qsTr("Move to New Part")
        visible: menu.showMoveToNewPart
        height: visible ? implicitHeight : 0
        onTriggered: vtl.invoke("moveBodiesToNewPart", [])
    }
    MenuItem {
        id: layoutMenu_setAsExternalAxis
        objectName: "layoutMenu_setAsExternalAxis"
        text: qsTr("Set as External Axis Unit")
        visible: menu.showSetAsExternalAxis
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/controller/SetAsExternalAxisUnitPane.qml", [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_jogJoint
        objectName: "layoutMenu_jogJoint"
        text: qsTr("Jog Joint")
        visible: menu.showJogJoint
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane(menu.jogPane, [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_jogLinear
        objectName: "layoutMenu_jogLinear"
        text: qsTr("Jog Linear")
        visible: menu.showJogLinear
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane(menu.jogLinearPane, [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_attach
        objectName: "layoutMenu_attach"
        text: qsTr("Attach")
        visible: menu.showAttach
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane(menu.attachPane, [menu.objectId, menu.itemType])
    }
    MenuItem {
        id: layoutMenu_detach
        objectName: "layoutMenu_detach"
        text: qsTr("Detach")
        visible: menu.showDetach
        height: visible ? implicitHeight : 0
        onTriggered: attachmentModel.detach(menu.objectId, menu.itemType, false)
    }
    MenuItem {
        id: layoutMenu_detachKeepPosition
        objectName: "layoutMenu_detachKeepPosition"
        text: qsTr("Detach and Keep Position")
        visible: menu.showDetach
        height: visible ? implicitHeight : 0
        onTriggered: attachmentModel.detach(menu.objectId, menu.itemType, true)
    }
    MenuItem {
        id: layoutMenu_manipulate
        objectName: "layoutMenu_manipulate"
        text: qsTr("Manipulate")
        visible: menu.showPlace
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/ManipulateObjectPane.qml", [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_placeOnePoint
        objectName: "layoutMenu_placeOnePoint"
        text: qsTr("Place by One Point")
        visible: menu.showPlace
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/PlaceObject.qml", [menu.objectId, 0])
    }
    MenuItem {
        id: layoutMenu_placeTwoPoints
        objectName: "layoutMenu_placeTwoPoints"
        text: qsTr("Place by Two Points")
        visible: menu.showPlace
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/PlaceObject.qml", [menu.objectId, 1])
    }
    MenuItem {
        id: layoutMenu_placeThreePoints
        objectName: "layoutMenu_placeThreePoints"
        text: qsTr("Place by Three Points")
        visible: menu.showPlace
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/PlaceObject.qml", [menu.objectId, 2])
    }
    MenuItem {
        id: layoutMenu_frameToFrame
        objectName: "layoutMenu_frameToFrame"
        text: qsTr("Frame to Frame")
        visible: menu.showPlace
        height: visible ? implicitHeight : 0
        onTriggered: {
            treeSelectionModel.clearSelection()
            menu.openPane("qrc:/home/FrameToFrame.qml", [menu.objectId])
        }
    }
    MenuItem {
        id: layoutMenu_saveAsLibrary
        objectName: "layoutMenu_saveAsLibrary"
        text: qsTr("Save As Library")
        visible: menu.showSaveAsLibrary
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/SaveAsLibraryPane.qml", [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_moveTo
        objectName: "layoutMenu_moveTo"
        text: qsTr("Move to…")
        visible: menu.showMoveTo
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/MoveObjectPane.qml", [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_setLocalOrigin
        objectName: "layoutMenu_setLocalOrigin"
        text: qsTr("Set Local Origin")
        visible: menu.showLocalOrigin
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/SetLocalOriginPane.qml", [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_normalToFace
        objectName: "layoutMenu_normalToFace"
        text: qsTr("Set Normal to Face")
        visible: menu.showNormalToFace
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/SetNormalToFace.qml", [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_workEnvelope
        objectName: "layoutMenu_workEnvelope"
        text: qsTr("Work Envelope")
        visible: menu.showWorkEnvelope
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/ShowWorkEnvelopePane.qml", [menu.objectId])
    }
    MenuItem {
        id: layoutMenu_translate
        objectName: "layoutMenu_translate"
        text: qsTr("Translate")
        visible: menu.showTranslate
        height: visible ? implicitHeight : 0
        onTriggered: menu.openPane("qrc:/home/TranslateObjectsPane.qml", [])
    }
    MenuItem {
        id: layoutMenu_viewAnchor
        objectName: "layoutMenu_viewAnchor"
        visible: menu.showAnchor
        height: visible ? implicitHeight : 0
        action: AnchorAction { itemId: menu.objectId }
    }
    DeleteMenuItem {
        id: layoutMenu_delete
        objectName: "layoutMenu_delete"
        objectId: menu.objectId
        objectType: menu.itemType
        visible: menu.showDelete
        height: visible ? implicitHeight : 0
    }
    // The UI automation finds the entries by their ids; the rename pattern by this one.
    MenuItem {
        id: renameMenuItem
        objectName: "layoutMenu_rename"
        text: qsTr("Rename")
        visible: menu.showRename
        height: visible ? implicitHeight : 0
        onTriggered: menu.row.showRenameArea(menu.row)
    }
}
