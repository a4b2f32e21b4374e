import QtQuick
import QtQuick.Controls
import QtTest
import vantrel
import "Frames.js" as Frames

// The object context-menu entries: what each deletes, opens or invokes,
// recorded through a host `vtl`, dialog, selection and delete model of the test.
TestCase {
    id: testCase
    name: "ObjectMenus"
    width: 700
    height: 560
    visible: true
    when: windowShown

    // Every call the entries make, as "name args".
    property var calls: []
    function record(name, args) { calls.push(name + " " + JSON.stringify(args === undefined ? [] : args)) }

    QtObject {
        id: vtl
        property var box: null
        property bool canApply: true
        function invokeAction(name, args) {
            // The enabled check runs at every binding update: only actions are recorded.
            if (name === "canApplyCopyOrient")
                return canApply && args[0] !== ""
            testCase.record(name, args)
        }
        function messageBox(text) {
            testCase.record("messageBox", [text])
            box = messageBoxStub.createObject(testCase)
            return box
        }
    }
    Component {
        id: messageBoxStub
        QtObject {
            property var yes: null
            property int buttons: 0
            function setButtons(b) { buttons = b }
            function onYes(f) { yes = f }
            function show(modal) { testCase.record("show", [modal]) }
        }
    }
    QtObject {
        id: actionDialog
        property bool visible: false
        function openPane(url, args) { testCase.record("openPane " + url, args) }
    }
    QtObject {
        id: deleteObjectActionModel
        property bool deletable: true
        property bool generalCheck: true
        function canDelete(id, type) { return deletable }
        function checkGeneralDeletion(id, type) { testCase.record("checkGeneralDeletion", [id, type]); return generalCheck }
        function checkAndDeleteObject() { testCase.record("checkAndDeleteObject") }
        function deleteDevice() { testCase.record("deleteDevice") }
        function deleteInstruction(id) { testCase.record("deleteInstruction", [id]) }
        function deleteObject(id) { testCase.record("deleteObject", [id]) }
    }
    QtObject {
        id: treeSelectionModel
        property var selection: ({ type: TreeModel.ItemType.Part, current: { id: 41, type: TreeModel.ItemType.Part } })
        function clearSelection() { testCase.record("clearSelection") }
        function setSelectionVisibility(v) { testCase.record("setSelectionVisibility", [v]) }
    }
    QtObject {
        id: stationDataModel
        function focusObject(id) { testCase.record("focusObject", [id]) }
    }
    QtObject {
        id: root
        property string copiedText: ""
    }
    // The tree row whose menu holds the pose entries.
    QtObject {
        id: item
        property var model: ({ id: 12, type: TreeModel.ItemType.Frame })
    }

    Component {
        id: deleteActionComponent
        DeleteObjectAction {}
    }
    // A tool-data menu deletes its own kind.
    Component {
        id: toolDataMenu
        TMenu {
            function deleteFunc() { testCase.record("deleteFunc") }
            DeleteMenuItem { objectName: "deleteEntry"; objectId: 5; objectType: TreeModel.ItemType.ToolData }
        }
    }
    Component {
        id: objectMenu
        TMenu {
            property var model: ({ id: 33 })
            DeleteMenuItem { objectName: "deleteEntry"; objectId: 33; objectType: TreeModel.ItemType.Frame }
            RenameMenuItem { objectName: "renameEntry"; delegateItem: renamer }
            FocusMenuItem { objectName: "focusEntry" }
            PoseMenu { id: poseMenu }
            MenuItem { action: ShowOrHideAction { id: showAction } }
            property alias pose: poseMenu
            property alias show: showAction
        }
    }
    Component { id: multiSelectMenu; MultiSelectMenu {} }
    QtObject {
        id: renamer
        function showRenameArea(row) { testCase.record("showRenameArea", [row === renamer]) }
    }

    function init() {
        calls = []
        actionDialog.visible = false
        deleteObjectActionModel.deletable = true
        deleteObjectActionModel.generalCheck = true
        root.copiedText = ""
        item.model = { id: 12, type: TreeModel.ItemType.Frame }
        treeSelectionModel.selection = { type: TreeModel.ItemType.Part, current: { id: 41, type: TreeModel.ItemType.Part } }
    }

    function deleteWith(type, objectId) {
        const action = createTemporaryObject(deleteActionComponent, testCase, { objectId: objectId, objectType: type })
        action.trigger()
        return action
    }

    function test_delete_dispatch_data() {
        const T = TreeModel.ItemType
        return [
            { tag: "part", type: T.Part, id: 3, calls: ["checkAndDeleteObject []"] },
            { tag: "smart component", type: T.SmartComponent, id: 3, calls: ["checkAndDeleteObject []"] },
            { tag: "device", type: T.Device, id: 3, calls: ["deleteDevice []"] },
            { tag: "move", type: T.MoveJ, id: 3, calls: ["deleteInstruction [3]"] },
            { tag: "action instruction", type: T.ActionInst, id: 3, calls: ["vtl.deleteActionInstruction [3]"] },
            // The id given is the one acted on, also 0: the selection does not stand in for it.
            { tag: "action instruction without id", type: T.ActionInst, id: 0, calls: ["vtl.deleteActionInstruction [0]"] },
            { tag: "frame", type: T.Frame, id: 3, calls: ["deleteObject [3]"] },
            { tag: "view point", type: T.ViewPoint, id: 3, calls: ["deleteObject [3]"] },
            { tag: "tool data without a menu", type: T.ToolData, id: 3, calls: [] },
        ]
    }
    function test_delete_dispatch(data) {
        deleteWith(data.type, data.id)
        compare(calls, data.calls)
    }

    function test_delete_unknownKindIsReported() {
        ignoreWarning("unhandled item type: 1")
        deleteWith(1, 3)
        compare(calls, [])
    }

    function test_delete_disabledWhileADialogShowsOrRefused() {
        const action = createTemporaryObject(deleteActionComponent, testCase, { objectId: 3, objectType: TreeModel.ItemType.Frame })
        verify(action.enabled)
        actionDialog.visible = true
        verify(!action.enabled)
        actionDialog.visible = false
        deleteObjectActionModel.deletable = false
        verify(!action.enabled)
    }

    function test_delete_manipulatorAsksAfterTheCheck_data() {
        return [
            { tag: "check refuses", check: false, answer: "", calls: ["checkGeneralDeletion [9,2]"] },
            { tag: "no", check: true, answer: "no",
              calls: ["checkGeneralDeletion [9,2]", "messageBox [\"Do you want to delete maniplator and its task data completely?\"]", "show [true]"] },
            { tag: "yes", check: true, answer: "yes",
              calls: ["checkGeneralDeletion [9,2]", "messageBox [\"Do you want to delete maniplator and its task data completely?\"]", "show [true]",
                      "deleteManipulator [9]"] },
        ]
    }
    function test_delete_manipulatorAsksAfterTheCheck(data) {
        deleteObjectActionModel.generalCheck = data.check
        vtl.box = null
        deleteWith(TreeModel.ItemType.Manipulator, 9)
        if (data.answer === "yes")
            vtl.box.yes()
        compare(calls, data.calls)
        if (vtl.box)
            compare(vtl.box.buttons, DialogButtonBox.Yes | DialogButtonBox.No)
    }

    function test_delete_manipulatorWithoutIdActsOnTheIdGiven() {
        treeSelectionModel.selection = { type: TreeModel.ItemType.Manipulator, current: { id: 77, type: TreeModel.ItemType.Manipulator } }
        deleteWith(TreeModel.ItemType.Manipulator, 0)
        vtl.box.yes()
        compare(calls, ["checkGeneralDeletion [0,2]",
                        "messageBox [\"Do you want to delete maniplator and its task data completely?\"]", "show [true]",
                        "deleteManipulator [0]"])
    }

    function test_deleteMenuItem_callsTheMenusDeleteFuncAndCarriesItsMarker() {
        const menu = createTemporaryObject(toolDataMenu, testCase)
        menu.open()
        const entry = menu.itemAt(0)
        verify(findChild(entry, "deleteMenuItem") !== null)
        compare(entry.text, "Delete")
        entry.action.trigger()
        compare(calls, ["deleteFunc []"])
        actionDialog.visible = true
        verify(!entry.enabled)
    }

    function test_entries_renameFocusVisible() {
        const menu = createTemporaryObject(objectMenu, testCase)
        menu.open()
        verify(findChild(menu.itemAt(1), "renameMenuItem") !== null)
        menu.itemAt(1).action.trigger()
        menu.itemAt(2).triggered()
        compare(calls, ["showRenameArea [true]", "focusObject [33]"])

        // An unknown visibility shows the entry on.
        verify(menu.show.checked)
        calls = []
        menu.show.trigger()
        compare(calls, ["setSelectionVisibility [false]"])
        treeSelectionModel.selection = { visibility: false, current: {} }
        verify(!menu.show.checked)
    }

    function test_pose_copyThenApplyEmptiesTheCopiedText() {
        const menu = createTemporaryObject(objectMenu, testCase)
        const pose = menu.pose
        const copy = pose.actionAt(3)
        const apply = pose.actionAt(4)
        compare(copy.text, "Copy Orientation")
        verify(!apply.enabled)
        copy.trigger()
        compare(JSON.parse(root.copiedText), { type: "copy_orient", src: 41, srcType: TreeModel.ItemType.Part })
        verify(apply.enabled)
        calls = []
        apply.trigger()
        compare(calls, ["copyOrientToSelection [41]"])
        compare(root.copiedText, "")
        verify(!apply.enabled)

        // Never onto a manipulator.
        copy.trigger()
        treeSelectionModel.selection = { current: { id: 5, type: TreeModel.ItemType.Manipulator } }
        verify(!apply.enabled)
    }

    function test_pose_setNormalToFaceForFramesAndToolDataOnly_data() {
        const T = TreeModel.ItemType
        return [{ tag: "frame", type: T.Frame, shown: true }, { tag: "tool data", type: T.ToolData, shown: true },
                { tag: "part", type: T.Part, shown: false }]
    }
    function test_pose_setNormalToFaceForFramesAndToolDataOnly(data) {
        item.model = { id: 12, type: data.type }
        const menu = createTemporaryObject(objectMenu, testCase)
        menu.open()
        tryVerify(function() { return menu.opened })
        menu.pose.open()
        tryVerify(function() { return menu.pose.opened })
        const entry = findChild(menu.pose, "setNormalToFace")
        compare(entry.visible, data.shown)
        if (data.shown) {
            // Below the two entries before it, once the open menu has laid them out.
            tryVerify(function() { return entry.y > 0 })
            mouseClick(entry)
            compare(calls, ["openPane qrc:/home/SetNormalToFace.qml [12]"])
        }
        menu.pose.close()
        menu.close()
    }

    function test_pose_placeAndMultiSelectOpenTheirPanes() {
        const menu = createTemporaryObject(objectMenu, testCase)
        const place = menu.pose.menuAt(1)
        place.actionAt(1).trigger()
        place.actionAt(3).trigger()
        menu.pose.actionAt(0).trigger()
        compare(calls, ["openPane qrc:/home/PlaceObject.qml [12,1]", "clearSelection []",
                        "openPane qrc:/home/FrameToFrame.qml [12]", "openPane qrc:/home/ManipulateObjectPane.qml [12]"])
        calls = []
        const multi = createTemporaryObject(multiSelectMenu, testCase)
        multi.actionAt(0).trigger()
        compare(calls, ["openPane qrc:/home/TranslateObjectsPane.qml []"])
        compare(multi.itemAt(1).objectType, TreeModel.ItemType.Part)
    }

    function test_menu_screenshot() {
        const menu = createTemporaryObject(objectMenu, testCase)
        menu.popup(30, 30)
        menu.pose.popup(menu.width + 30, 30)
        Frames.drawn(testCase, testCase)
        tryVerify(function() { return menu.opened })
        const image = grabImage(testCase)
        image.save(screenshots.path("object_context_menu"))
        menu.close()
    }
}
