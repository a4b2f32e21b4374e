import QtQuick
import QtQuick.Controls
import QtQml.Models
import Qt.labs.qmlmodels
import QtTest
import vantrel
import vantrel.test
import "Frames.js" as Frames

// The object tree view and its node and cell delegates, over a small tree,
// with the host's hub, name checks, `vtl` and delete model recorded.
TestCase {
    id: testCase
    name: "TreeViews"
    width: 760
    height: 520
    visible: true
    when: windowShown

    property var calls: []
    function record(name, args) { calls.push(name + " " + JSON.stringify(args === undefined ? [] : args)) }

    QtObject {
        id: vtl
        property var box: null
        function invokeAction(name, args) { testCase.record(name, args) }
        function showMessage(text) { testCase.record("showMessage", [text]) }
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
            function setButtons(b) {}
            function onYes(f) { yes = f }
            function show(modal) { testCase.record("show", [modal]) }
        }
    }
    QtObject {
        id: actionDialog
        property bool visible: false
    }
    QtObject {
        id: deleteObjectActionModel
        function canDelete(id, type) { return true }
        // Refuses the objects named here.
        property var refused: []
        function checkGeneralDeletion(id, type) {
            testCase.record("checkGeneralDeletion", [id, type])
            return refused.indexOf(id) < 0
        }
        function checkAndDeleteObject() { testCase.record("checkAndDeleteObject") }
        function deleteDevice() {}
        function deleteInstruction(id) { testCase.record("deleteInstruction", [id]) }
        function deleteObject(id) { testCase.record("deleteObject", [id]) }
    }
    QtObject {
        id: nameManager
        // "if" is a keyword, names with "-" are illegal, "Taken" exists.
        function isTaskDataNameValidAndInUse(name, taskId) {
            if (name === "") return NameManager.Empty
            if (name === "if") return NameManager.Keyword
            if (name.indexOf("-") >= 0) return NameManager.IllegalIdentifier
            if (name === "Taken") return NameManager.NameExists
            return NameManager.None
        }
    }
    // The hub as the trees see it: it follows the tree pressed last and
    // clears the selection of the one it followed before.
    QtObject {
        id: treeSelectionModel
        property var source: null
        property var views: []
        readonly property var current: source === firstModel ? tree : source === secondModel ? other : null
        function selectedIndexes() { return current ? current.selectionModel.selectedIndexes : [] }
        property var selection: ({ get count() { return treeSelectionModel.selectedIndexes().length } })
        function setSourceModel(model) {
            if (model === source) return
            if (current) current.selectionModel.clear()
            source = model
            testCase.record("setSourceModel")
        }
        function types() { return selectedIndexes().map(i => current.model.role(i, "type")) }
        function hasSelection() { return selectedIndexes().length > 0 }
        function hasSingleSelection() { return selectedIndexes().length === 1 }
        function hasSingleType() { const t = types(); return t.length > 0 && t.every(x => x === t[0]) }
        function hasOnlyInstructions() {
            const moves = [TreeModel.ItemType.MoveL, TreeModel.ItemType.MoveJ]
            return types().every(x => moves.indexOf(x) >= 0)
        }
        function getSelectedId() { return current.model.role(selectedIndexes()[0], "id") }
        function getSelectedType() { return types()[0] }
        function getSelectedIds() { return selectedIndexes().map(i => current.model.role(i, "id")) }
        function selectRange(view, from, to) {
            const a = view.rowAtIndex(from), b = view.rowAtIndex(to)
            const range = []
            for (let r = Math.min(a, b); r <= Math.max(a, b); ++r)
                range.push(view.modelIndex(0, r))
            return range.length ? rangeSelection(view, range) : null
        }
        function rangeSelection(view, indexes) {
            helperSelection.model = view.model
            helperSelection.clear()
            for (const i of indexes) helperSelection.select(i, ItemSelectionModel.Select)
            return helperSelection.selection
        }
        function deselectChildren(model, index) { testCase.record("deselectChildren", [index.row]) }
    }
    ItemSelectionModel { id: helperSelection }

    readonly property int part: TreeModel.ItemType.Part
    readonly property int path: TreeModel.ItemType.Path
    readonly property int moveL: TreeModel.ItemType.MoveL
    readonly property int moveJ: TreeModel.ItemType.MoveJ
    readonly property int wobj: TreeModel.ItemType.WObjData

    FakeTreeModel { id: firstModel }
    FakeTreeModel { id: secondModel }

    TTreeView {
        id: tree
        x: 0; y: 0; width: 360; height: 240
        model: firstModel
        Component.onCompleted: treeSelectionModel.views.push(tree)
    }
    TTreeView {
        id: other
        x: 380; y: 0; width: 360; height: 120
        model: secondModel
        Component.onCompleted: treeSelectionModel.views.push(other)
    }

    property var idx: ({})
    function fill() {
        firstModel.removeAll()
        secondModel.removeAll()
        const station = firstModel.addNode(undefined, "Cell", { id: 1, type: part })
        idx.station = station
        idx.robot = firstModel.addNode(station, "Robot_1", { id: 2, type: part })
        idx.link = firstModel.addNode(idx.robot, "Link_0", { id: 3, type: part })
        idx.hidden = firstModel.addNode(station, "Spare", { id: 4, type: part, visibility: false, checkstate: Qt.Unchecked })
        idx.path1 = firstModel.addNode(station, "Path_10", { id: 5, type: path, taskid: 7 })
        idx.path2 = firstModel.addNode(station, "Path_20", { id: 6, type: path, taskid: 7 })
        idx.moveL = firstModel.addNode(station, "Target_10", { id: 8, type: moveL, taskid: 7 })
        idx.moveJ = firstModel.addNode(station, "Target_20", { id: 9, type: moveJ, taskid: 7 })
        idx.wobj = firstModel.addNode(station, "wobj1", { id: 10, type: wobj, taskid: 7 })
        idx.otherNode = secondModel.addNode(undefined, "Other", { id: 20, type: part })
        tree.expandRecursively()
        other.expandRecursively()
        tree.contentY = 0
        tree.forceLayout()
        other.forceLayout()
        tree.selectionModel.clear()
        other.selectionModel.clear()
        tree.multiEnabled = true
        tree.visibleCheckBoxEnabled = false
        tree.isActive = false
        tree.selectExpandedItem = true
        treeSelectionModel.source = null
        calls = []
    }
    function init() { fill() }

    function rowItem(view, row) {
        return view.itemAtCell(Qt.point(0, row))
    }
    function rowOf(index) { return tree.rowAtIndex(index) }
    function press(view, row, button, modifiers) {
        const item = rowItem(view, row)
        verify(item, "row " + row + " shown")
        mouseClick(item, item.width - 20, item.height / 2, button, modifiers)
    }
    function selectedRows(view) {
        return view.selectionModel.selectedIndexes.map(i => view.rowAtIndex(i)).sort((a, b) => a - b)
    }

    function test_pressTable_data() {
        // Starting from row 1 selected and current: the press on row 3.
        return [
            { tag: "plain", button: Qt.LeftButton, mods: Qt.NoModifier, multi: true, rows: [3], current: 3 },
            { tag: "right", button: Qt.RightButton, mods: Qt.NoModifier, multi: true, rows: [3], current: 3 },
            { tag: "ctrl", button: Qt.LeftButton, mods: Qt.ControlModifier, multi: true, rows: [1, 3], current: 1 },
            { tag: "shift", button: Qt.LeftButton, mods: Qt.ShiftModifier, multi: true, rows: [1, 2, 3], current: 1 },
            { tag: "ctrl+shift", button: Qt.LeftButton, mods: Qt.ControlModifier | Qt.ShiftModifier, multi: true, rows: [1], current: 1 },
            { tag: "right+ctrl", button: Qt.RightButton, mods: Qt.ControlModifier, multi: true, rows: [1], current: 1 },
            { tag: "ctrl, single", button: Qt.LeftButton, mods: Qt.ControlModifier, multi: false, rows: [1], current: 1 },
            { tag: "shift, single", button: Qt.LeftButton, mods: Qt.ShiftModifier, multi: false, rows: [1], current: 1 },
        ]
    }
    function test_pressTable(data) {
        tree.multiEnabled = data.multi
        press(tree, 1, Qt.LeftButton, Qt.NoModifier)
        press(tree, 3, data.button, data.mods)
        compare(selectedRows(tree), data.rows)
        compare(tree.currentRow, data.current)
    }

    function test_rightPressKeepsAMultipleSelection_andControlTogglesOff() {
        press(tree, 1, Qt.LeftButton, Qt.NoModifier)
        press(tree, 2, Qt.LeftButton, Qt.ControlModifier)
        press(tree, 4, Qt.LeftButton, Qt.ControlModifier)
        press(tree, 2, Qt.RightButton, Qt.NoModifier)
        compare(selectedRows(tree), [1, 2, 4])
        compare(tree.currentRow, 2)
        press(tree, 4, Qt.LeftButton, Qt.ControlModifier)
        compare(selectedRows(tree), [1, 2])
        // A right press outside the selection takes it alone.
        press(tree, 5, Qt.RightButton, Qt.NoModifier)
        compare(selectedRows(tree), [5])
    }

    function test_clickSignals() {
        const item = rowItem(tree, 1)
        const left = createTemporaryObject(signalSpyComponent, testCase, { target: item, signalName: "leftClicked" })
        const right = createTemporaryObject(signalSpyComponent, testCase, { target: item, signalName: "rightClicked" })
        press(tree, 1, Qt.LeftButton, Qt.NoModifier)
        press(tree, 1, Qt.RightButton, Qt.NoModifier)
        press(tree, 1, Qt.RightButton, Qt.ControlModifier)
        compare(left.count, 1)
        compare(right.count, 1)
    }
    Component { id: signalSpyComponent; SignalSpy {} }

    function test_pressInASecondTreeClearsTheFirst() {
        press(tree, 1, Qt.LeftButton, Qt.NoModifier)
        compare(treeSelectionModel.source, firstModel)
        press(other, 0, Qt.LeftButton, Qt.NoModifier)
        compare(treeSelectionModel.source, secondModel)
        compare(selectedRows(tree), [])
        compare(selectedRows(other), [0])
    }

    function openRename(row) {
        const item = rowItem(tree, row)
        item.showRenameArea(item)
        const input = findChild(item, "renameTextInput")
        verify(input.activeFocus)
        compare(tree.renamingDelegate, item)
        return input
    }
    function test_rename_data() {
        return [
            { tag: "empty", name: "", row: "path1", sent: "showMessage [\"Input is empty.\"]" },
            { tag: "keyword", name: "if", row: "path1", sent: "showMessage [\"if is a Ulvar keyword.\"]" },
            { tag: "illegal", name: "a-b", row: "path1", sent: "showMessage [\"a-b has illegal chars.\"]" },
            { tag: "exists", name: "Taken", row: "path1", sent: "showMessage [\"Taken already exists.\"]" },
            { tag: "valid", name: "Path_30", row: "path1", sent: "renameTreeItem [5," + path + ",\"Path_30\"]" },
            { tag: "unchanged", name: "Path_10", row: "path1", sent: undefined },
            { tag: "layout object", name: "Spare_2", row: "hidden", sent: "renameTreeItem [4," + part + ",\"Spare_2\"]" },
            { tag: "layout object, empty", name: "", row: "hidden", sent: "renameTreeItem [4," + part + ",\"\"]" },
        ]
    }
    function test_rename(data) {
        const input = openRename(rowOf(idx[data.row]))
        input.text = data.name
        keyClick(Qt.Key_Return)
        compare(calls.filter(c => c !== "setSourceModel"), data.sent === undefined ? [] : [data.sent])
        compare(tree.renamingDelegate, null)
        verify(!input.parent.visible)
        compare(firstModel.data(idx[data.row], 0), data.row === "path1" ? "Path_10" : "Spare")
    }
    // The field opens on the node's name for editing: typing goes on from it.
    function test_renameFieldTakesTheNameAndTypingEditsIt() {
        const input = openRename(1)
        compare(input.text, "Robot_1")
        keyClick(Qt.Key_9)
        compare(input.text, "Robot_19")
        keyClick(Qt.Key_Return)
        compare(calls.filter(c => c !== "setSourceModel"), ["renameTreeItem [2," + part + ",\"Robot_19\"]"])
    }
    function test_renameEndsByFocusLossQuitOrAnotherPress() {
        let input = openRename(1)
        input.text = "Robot_9"
        other.forceActiveFocus()
        compare(calls, ["renameTreeItem [2," + part + ",\"Robot_9\"]"])
        input = openRename(1)
        input.text = "Robot_8"
        signalBridge.quitRenaming()
        verify(!input.parent.visible)
        compare(tree.renamingDelegate, null)
        compare(calls.length, 1, "quitting sends nothing")
        input = openRename(1)
        press(tree, 2, Qt.LeftButton, Qt.NoModifier)
        verify(!input.parent.visible)
        compare(tree.renamingDelegate, null)
        // The view holds whatever offers the delegate's rename members: a
        // pane's own delegate need not be an item.
        const own = createTemporaryQmlObject("import QtQml; QtObject { property int hidden: 0; "
                                             + "function hideRenameArea() { ++hidden } }", testCase)
        tree.renamingDelegate = own
        compare(tree.renamingDelegate, own)
        signalBridge.quitRenaming()
        compare(own.hidden, 1)
        tree.renamingDelegate = null
    }

    // The box shows the row's check state (checked without the role) and its
    // eye the row's visibility; a click sends the state the box has after it.
    function test_visibilityBoxSendsItsCheckStateAfterTheClick() {
        tree.visibleCheckBoxEnabled = true
        const hiddenRow = rowItem(tree, rowOf(idx.hidden))
        const box = findChild(hiddenRow, "visibleCheckBox")
        const robotBox = findChild(rowItem(tree, 1), "visibleCheckBox")
        verify(box.visible)
        compare(box.width, 14)
        compare(box.checkState, Qt.Unchecked)
        compare(robotBox.checkState, Qt.Checked)
        verify(String(box.indicator.source).endsWith("invisible.svg"))
        compare(findChild(hiddenRow, "nodeText").color, ui.disabledTextColor)
        mouseClick(box)
        mouseClick(robotBox)
        // The model has not changed: the box goes on from its own state.
        mouseClick(box)
        compare(calls.filter(c => c.startsWith("setObjectVisible")),
                ["setObjectVisible [4,true]", "setObjectVisible [2,false]", "setObjectVisible [4,false]"])
        // A left press passes through to the box and still selects the row.
        compare(selectedRows(tree), [rowOf(idx.hidden)])
        // A change of the bound state sends nothing.
        firstModel.setRole(idx.hidden, "checkstate", Qt.Checked)
        compare(box.checkState, Qt.Checked)
        compare(calls.filter(c => c.startsWith("setObjectVisible")).length, 3)
        // Without the switch there is no box and no room for it.
        tree.visibleCheckBoxEnabled = false
        verify(!box.visible)
        compare(box.width, 0)
    }

    // A hidden node's icon is drawn dimmed, in a row made dimmed and in one
    // that becomes so; shown again, it looks as a shown node's.
    function test_hiddenNodeDimsItsImages() {
        tree.visibleCheckBoxEnabled = true
        // The pixels of the icon, right in the icon block after the eye:
        // both rows are of one type at one depth.
        const images = (index) => {
            const row = rowItem(tree, rowOf(index))
            verify(row, "row shown")
            const frame = Frames.drawn(testCase, row)
            const left = row.contentItem.x
            const y0 = row.height / 2 - 7
            const pixels = []
            const block = ui.treeViewNodeImgWidth + 18
            for (let x = left + block - 14; x < left + block; ++x)
                for (let y = y0; y < y0 + 14; ++y)
                    pixels.push(String(frame.pixel(x, y)))
            return pixels.join(" ")
        }
        const shown = images(idx.robot)
        verify(images(idx.hidden) !== shown, "hidden at start: dimmed")
        firstModel.setRole(idx.hidden, "visibility", true)
        tryVerify(() => images(idx.hidden) === shown, 2000, "shown: as the other row")
        firstModel.setRole(idx.robot, "visibility", false)
        tryVerify(() => images(idx.robot) !== shown, 2000, "hidden later: dimmed")
        firstModel.setRole(idx.robot, "visibility", true)
    }

    // A pane that replaces the background recolours the whole row: the
    // expand image's place and the content show it, selected or not.
    Component {
        id: recolouredTree
        TTreeView {
            width: 300; height: 120
            delegate: TTreeViewDelegate {
                renameEnabled: false
                background: Rectangle { color: "#6B6B6B" }
            }
        }
    }
    function test_aReplacedBackgroundRecoloursTheRow() {
        const view = createTemporaryObject(recolouredTree, testCase, { x: 0, y: 260, model: firstModel })
        view.expandRecursively()
        view.forceLayout()
        const leaf = view.itemAtCell(Qt.point(0, view.rowAtIndex(idx.link)))
        verify(leaf)
        press(view, view.rowAtIndex(idx.link), Qt.LeftButton, Qt.NoModifier)
        const station = view.itemAtCell(Qt.point(0, 0))
        const image = Frames.drawn(testCase, view)
        for (const [what, row, x] of [["a leaf's expand place", leaf, leaf.indicator.x + leaf.indicator.width / 2],
                                      ["a selected row's content", leaf, leaf.width - 4],
                                      ["the content", station, station.width - 4]]) {
            const p = row.mapToItem(view, x, row.height / 2)
            verify(Qt.colorEqual(image.pixel(p.x, p.y), "#6B6B6B"), what + ": " + image.pixel(p.x, p.y))
        }
    }

    function test_collapseDeselectsChildrenFirst() {
        const robot = rowItem(tree, 1)
        verify(tree.isExpanded(1))
        mouseClick(findChild(robot, "expander"))
        verify(!tree.isExpanded(1))
        compare(calls.filter(c => c.startsWith("deselectChildren")), ["deselectChildren [0]"])
        mouseClick(findChild(robot, "expander"))
        verify(tree.isExpanded(1))
        compare(calls.filter(c => c.startsWith("deselectChildren")).length, 1, "expanding deselects nothing")
    }

    function selectIndexes(list) {
        treeSelectionModel.setSourceModel(firstModel)
        tree.selectionModel.clear()
        for (const i of list) tree.selectionModel.select(idx[i], ItemSelectionModel.Select)
        calls = []
    }
    function test_deleteKey_data() {
        return [
            { tag: "one node", nodes: ["path1"], sent: ["deleteObject [5]"] },
            { tag: "several paths", nodes: ["path1", "path2"], sent: ["deleteObject [0]"] },
            { tag: "path and move", nodes: ["path1", "moveL"], sent: [] },
            { tag: "work object", nodes: ["wobj"], sent: [] },
            { tag: "moves of two kinds", nodes: ["moveL", "moveJ"], sent: ["deleteInstruction [0]"] },
            { tag: "nothing", nodes: [], sent: [] },
        ]
    }
    function test_deleteKey(data) {
        // An id left from an earlier single delete never names the target.
        tree.deleteAction.objectId = 99
        selectIndexes(data.nodes)
        tree.forceActiveFocus()
        keyClick(Qt.Key_Delete)
        compare(calls, data.sent)
    }

    // The kinds that the delete action deletes by object id: the key hands
    // over the selected ones, and all of them go, each checked first.
    function test_deleteKeyOnSeveralRobotsOrActionInstructions_data() {
        const robot = TreeModel.ItemType.Manipulator
        const ask = ["messageBox [\"Do you want to delete maniplator and its task data completely?\"]", "show [true]"]
        return [
            { tag: "robots", type: robot, refused: [], answer: true,
              sent: ["checkGeneralDeletion [31," + robot + "]", "checkGeneralDeletion [32," + robot + "]"].concat(ask)
                    .concat(["deleteManipulator [31]", "deleteManipulator [32]"]) },
            { tag: "robots, no", type: robot, refused: [], answer: false,
              sent: ["checkGeneralDeletion [31," + robot + "]", "checkGeneralDeletion [32," + robot + "]"].concat(ask) },
            { tag: "robots, one refused", type: robot, refused: [32], answer: true,
              sent: ["checkGeneralDeletion [31," + robot + "]", "checkGeneralDeletion [32," + robot + "]"] },
            { tag: "action instructions", type: TreeModel.ItemType.ActionInst, refused: [], answer: true,
              sent: ["vtl.deleteActionInstruction [31]", "vtl.deleteActionInstruction [32]"] },
        ]
    }
    function test_deleteKeyOnSeveralRobotsOrActionInstructions(data) {
        idx.first = firstModel.addNode(idx.station, "First", { id: 31, type: data.type })
        idx.second = firstModel.addNode(idx.station, "Second", { id: 32, type: data.type })
        deleteObjectActionModel.refused = data.refused
        vtl.box = null
        tree.deleteAction.objectId = 99
        selectIndexes(["first", "second"])
        tree.forceActiveFocus()
        keyClick(Qt.Key_Delete)
        if (data.answer && vtl.box)
            vtl.box.yes()
        compare(calls, data.sent)
        // A single node afterwards is deleted alone.
        selectIndexes(["path1"])
        keyClick(Qt.Key_Delete)
        compare(calls, ["deleteObject [5]"])
    }

    function test_upAndDownStopAtTheEnds() {
        const last = tree.rows - 1
        press(tree, 0, Qt.LeftButton, Qt.NoModifier)
        keyClick(Qt.Key_Up)
        compare(selectedRows(tree), [0])
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(selectedRows(tree), [2])
        compare(tree.currentRow, 2)
        keyClick(Qt.Key_Up)
        compare(selectedRows(tree), [1])
        press(tree, last, Qt.LeftButton, Qt.NoModifier)
        keyClick(Qt.Key_Down)
        compare(selectedRows(tree), [last])
        compare(tree.currentRow, last)
        // Several selected: the keys do nothing.
        press(tree, last - 1, Qt.LeftButton, Qt.ControlModifier)
        keyClick(Qt.Key_Up)
        compare(selectedRows(tree), [last - 1, last])
    }

    function test_expandRequests() {
        tree.collapseRecursively()
        firstModel.requestExpand(idx.link)
        verify(!tree.isExpanded(0), "ignored while the view is not active")
        compare(selectedRows(tree), [])
        tree.isActive = true
        tree.selectExpandedItem = false
        firstModel.requestExpand(idx.link)
        verify(tree.isExpanded(rowOf(idx.robot)))
        compare(selectedRows(tree), [])
        tree.collapseRecursively()
        tree.selectExpandedItem = true
        firstModel.requestExpand(idx.link)
        compare(selectedRows(tree), [rowOf(idx.link)])
        compare(treeSelectionModel.source, firstModel)
    }

    function test_jumpToSelectedNodeCentresIt() {
        for (let i = 0; i < 60; ++i)
            firstModel.addNode(idx.station, "Extra_" + i, { id: 100 + i, type: part })
        tree.forceLayout()
        const target = firstModel.index(50, 0, idx.station)
        tree.selectionModel.setCurrentIndex(target, ItemSelectionModel.ClearAndSelect)
        signalBridge.jumpToSelectedNode()
        tree.forceLayout()
        const item = rowItem(tree, rowOf(target))
        verify(item, "the node is shown")
        const middle = item.mapToItem(tree, 0, item.height / 2).y
        verify(Math.abs(middle - tree.height / 2) <= item.height, "centred: " + middle)
    }

    // The view finds rows its own way; the stock view is the reference.
    Component {
        id: stockTree
        TreeView {
            width: 100; height: 400
            delegate: Item { implicitWidth: 100; implicitHeight: 10 }
        }
    }
    function test_rowsOfIndexesMatchTheStockView() {
        const stock = createTemporaryObject(stockTree, testCase, { model: firstModel })
        const nodes = []
        const walk = (parent) => {
            for (let r = 0; r < firstModel.rowCount(parent); ++r) {
                const node = firstModel.index(r, 0, parent)
                nodes.push(node)
                walk(node)
            }
        }
        walk(firstModel.index(-1, -1))
        const compareRows = (state) => {
            tree.forceLayout()
            stock.forceLayout()
            for (const node of nodes)
                compare(tree.rowAtIndex(node), stock.rowAtIndex(node), state + ": " + firstModel.data(node, 0))
        }
        stock.expandRecursively()
        compareRows("all open")
        for (const view of [tree, stock])
            view.collapse(view.rowAtIndex(idx.robot))
        compareRows("robot folded")
        verify(tree.rowAtIndex(idx.link) < 0)
        for (const view of [tree, stock])
            view.collapse(0)
        compareRows("station folded")
        compare(tree.rowAtIndex(secondModel.index(0, 0)), -1, "an index of another model has no row")

        // A selection of every shown row reaches every row's delegate.
        tree.expandRecursively()
        tree.forceLayout()
        for (const node of nodes)
            tree.selectionModel.select(node, ItemSelectionModel.Select)
        for (let r = 0; r < tree.rows; ++r)
            verify(rowItem(tree, r).selected, "row " + r + " shows its selection")
        tree.selectionModel.clear()
        verify(!rowItem(tree, 2).selected)
    }

    Component {
        id: cellTree
        TTreeView {
            width: 420; height: 120
            columnWidthProvider: function(c) { return c === 0 ? 200 : 100 }
            columnSpacing: 1
            delegate: DelegateChooser {
                DelegateChoice { column: 0; TTreeViewDelegate {} }
                DelegateChoice { column: 1; TTreeViewCheckBoxDelegate { objectName: "check_" + row } }
                DelegateChoice { column: 2; TTreeViewListBoxDelegate { objectName: "list_" + row; listmodel: ["A", "B", "C"] } }
            }
        }
    }
    FakeTreeModel { id: cellModel }
    function test_cells() {
        cellModel.removeAll()
        // Two columns besides the names: the cells read the roles of column 0's node.
        cellModel.setColumns(3)
        for (const [name, check, list] of [["Partial", Qt.PartiallyChecked, 2], ["Checked", Qt.Checked, 0], ["Bare"]]) {
            const node = cellModel.addNode(undefined, name, { id: 1, type: part })
            if (check === undefined)
                continue
            cellModel.setRole(cellModel.index(node.row, 1), "checkstate", check)
            cellModel.setRole(cellModel.index(node.row, 2), "listindex", list)
        }
        const view = createTemporaryObject(cellTree, testCase, { x: 0, y: 260, model: cellModel })
        view.forceLayout()
        compare(view.cellAtIndex(cellModel.index(1, 2)), Qt.point(2, 1), "a cell beside the names")
        const find = (name) => { const [kind, row] = name.split("_"); return view.itemAtCell(Qt.point(kind === "check" ? 1 : 2, Number(row))) }
        const reported = []
        for (const r of [0, 1]) {
            const cell = find("check_" + r)
            cell.clicked.connect(() => reported.push(cell.checkState))
            mouseClick(findChild(cell, "cellCheckBox"))
        }
        compare(reported, [Qt.Checked, Qt.Unchecked])
        verify(!findChild(find("check_2"), "cellCheckBox").visible, "no value, only the background")
        compare(find("list_0").currentIndex, 2)
        compare(findChild(find("list_1"), "cellListBox").displayText, "A")
        verify(!findChild(find("list_2"), "cellListBox").visible)
        testCase.grabImage(testCase).save(screenshots.path("tree-cells"))
    }

    function test_screenshot() {
        tree.visibleCheckBoxEnabled = true
        press(tree, 1, Qt.LeftButton, Qt.NoModifier)
        Frames.drawn(testCase, tree)
        testCase.grabImage(tree).save(screenshots.path("tree-view"))
        tree.enabled = false
        Frames.drawn(testCase, tree)
        const image = testCase.grabImage(tree)
        image.save(screenshots.path("tree-view-disabled"))
        const item = rowItem(tree, 1)
        const p = item.mapToItem(tree, item.width - 4, item.height / 2)
        verify(Qt.colorEqual(image.pixel(p.x, p.y), "#505050"), "a disabled tree marks its selection in grey")
        tree.enabled = true
    }
}
