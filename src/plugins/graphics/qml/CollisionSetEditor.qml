import QtQuick
import QtQuick.Controls
import vantrel

// A collision set's name and its two groups; the object picked in the
// object tree joins the active group. Opened for a row, it changes that set.
// It leaves the object tree in reach, so that objects are picked one after
// another while it is open.
Dialog {
    id: editor
    objectName: "collisionSetEditor"
    property int row: -1
    property int activeGroup: 0
    title: row < 0 ? qsTr("Create collision set") : qsTr("Modify collision set")
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape
    // Over the middle of the window, not of the panel that opened it.
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 460
    standardButtons: Dialog.Ok | Dialog.Cancel

    ListModel { id: groupA }
    ListModel { id: groupB }

    function fill(list, ids) {
        for (var i = 0; i < ids.length; ++i)
            list.append({"objectId": ids[i]})
    }
    function idsOf(list) {
        var ids = []
        for (var i = 0; i < list.count; ++i)
            ids.push(list.get(i).objectId)
        return ids
    }
    function addPicked() {
        if (typeof treeSelectionModel === "undefined" || !treeSelectionModel.hasSingleSelection())
            return
        var id = treeSelectionModel.getSelectedId()
        var list = activeGroup === 0 ? groupA : groupB
        for (var i = 0; i < list.count; ++i)
            if (list.get(i).objectId === id)
                return
        list.append({"objectId": id})
    }

    Component.onCompleted: {
        if (row >= 0) {
            fill(groupA, collisionSets.getCollisionSetObjs(row, 0))
            fill(groupB, collisionSets.getCollisionSetObjs(row, 1))
            nameField.text = collisionSets.data(collisionSets.index(row, 1), 0)
        }
    }

    Column {
        spacing: 6
        width: parent.width
        TextField {
            id: nameField
            objectName: "collisionSetNameField"
            width: parent.width
            text: "new collision set"
        }
        Button {
            objectName: "pickObject"
            text: qsTr("Add selected object")
            width: 220
            enabled: typeof treeSelectionModel !== "undefined"
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Adds the object selected in the object tree to the active group")
            onClicked: editor.addPicked()
        }
        Row {
            spacing: 8
            Repeater {
                model: [groupA, groupB]
                delegate: Rectangle {
                    required property int index
                    required property var modelData
                    objectName: "collisionGroup_" + index
                    width: 216
                    height: 160
                    color: ui.tableViewBgColor
                    border.color: editor.activeGroup === index ? ui.paneTextSelectedColor : "transparent"
                    border.width: 2
                    MouseArea { anchors.fill: parent; onClicked: editor.activeGroup = parent.index }
                    Column {
                        anchors.fill: parent
                        anchors.margins: 4
                        NormalText { text: index === 0 ? qsTr("First Collision Group") : qsTr("Second Collision Group") }
                        Repeater {
                            model: modelData
                            delegate: NormalText {
                                required property var objectId
                                text: stationDataModel.getDisplayName(objectId)
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }
    }

    onAccepted: {
        if (row < 0)
            vtl.invokeAction("addCollisionSet", [nameField.text, idsOf(groupA), idsOf(groupB)])
        else
            vtl.invokeAction("modifyCollisionSet", [row, nameField.text, idsOf(groupA), idsOf(groupB)])
        destroy()
    }
    onRejected: destroy()
}
