import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// Edits motion type, zone, speed, tool and work object of one move, of the
// selected moves or of an operation's moves. Each list shows the value the
// moves share, or "Not Consistent"; "OK" applies what changed as one undo
// step and closes the pane.
Rectangle {
    id: pane
    objectName: "editInstructionPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    // The general move kind: the "Keep Original" entry, which changes no kind.
    readonly property int keepOriginal: typeList.count > 0 ? typeList.valueAt(0) : -1

    // What the lists show now; 0 (or undefined for the kind) when nothing
    // is chosen.
    readonly property var chosenType: typeList.currentIndex >= 0 ? typeList.currentValue : undefined
    readonly property int chosenZone: idOf(zoneItem.currentIndex, zoneItem.currentValue)
    readonly property int chosenSpeed: idOf(speedItem.currentIndex, speedItem.currentValue)
    readonly property int chosenTool: idOf(toolList.currentIndex, toolList.currentValue)
    readonly property int chosenWobj: idOf(wobjList.currentIndex, wobjList.currentValue)
    // Moves of several kinds share none: "Keep Original" then differs from
    // the shared kind, and OK applies (an empty step when nothing else is chosen).
    readonly property bool typeChanged: chosenType !== undefined && chosenType != editModel.type
    readonly property bool changed: typeChanged || chosenZone !== editModel.zone || chosenSpeed !== editModel.speed
                                    || chosenTool !== editModel.tool || chosenWobj !== editModel.wobj

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin
    enabled: editModel.instructions.length > 0

    EditInstructionPaneModel {
        id: editModel
        onInstructionChanged: pane.showShared()
    }

    // The row of each list that shows the shared value; none shows "Not
    // Consistent" (the kind list then offers "Keep Original").
    function showShared() {
        const typeRow = editModel.type === undefined ? -1 : typeList.indexOfValue(editModel.type)
        typeList.currentIndex = typeRow >= 0 ? typeRow : (typeList.count > 0 ? 0 : -1)
        toolList.currentIndex = editModel.tool !== 0 ? toolList.indexOfValue(editModel.tool) : -1
        wobjList.currentIndex = editModel.wobj !== 0 ? wobjList.indexOfValue(editModel.wobj) : -1
    }

    // A list catching up with its rows has no value yet: nothing chosen.
    function idOf(row, value) { return row >= 0 && value !== undefined && value !== null ? value : 0 }
    function idText(id) { return id !== 0 ? String(id) : "" }

    function apply() {
        editModel.edit(chosenType === undefined ? keepOriginal : chosenType, idText(chosenZone),
                       idText(chosenSpeed), idText(chosenTool), idText(chosenWobj))
        actionDialog.close()
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        NormalText { text: qsTr("Motion Type") }
        ListBox {
            id: typeList
            objectName: "editMotionTypeList"
            width: content.width
            model: ModifyMultiMotionTypeModel { instructions: editModel.instructions }
            textRole: "display"
            valueRole: "type"
            onCountChanged: pane.showShared()
        }
        Row {
            spacing: ui.paneUnderControlMargin
            ZonedataItem {
                id: zoneItem
                objectName: "editZone"
                width: (content.width - ui.paneUnderControlMargin) / 2
                taskId: editModel.taskId
                zoneId: editModel.zone
            }
            SpeeddataItem {
                id: speedItem
                objectName: "editSpeed"
                width: (content.width - ui.paneUnderControlMargin) / 2
                taskId: editModel.taskId
                speedId: editModel.speed
            }
        }
        NormalText { text: qsTr("Tool") }
        ListBox {
            id: toolList
            objectName: "editToolList"
            width: content.width
            model: TooldataListModel { taskId: editModel.taskId }
            textRole: "display"
            valueRole: "id"
            maxVisibleItems: 4
            displayText: currentIndex === -1 ? qsTr("Not Consistent") : currentText
            onCountChanged: pane.showShared()
        }
        NormalText { text: qsTr("Work Object") }
        ListBox {
            id: wobjList
            objectName: "editWobjList"
            width: content.width
            model: WobjsModel { taskId: editModel.taskId }
            textRole: "display"
            valueRole: "id"
            maxVisibleItems: 4
            displayText: currentIndex === -1 ? qsTr("Not Consistent") : currentText
            onCountChanged: pane.showShared()
        }
        PushButton {
            objectName: "editInstructionOk"
            anchors.right: parent.right
            text: qsTr("OK")
            enabled: pane.changed
            onClicked: pane.apply()
        }
    }
}
