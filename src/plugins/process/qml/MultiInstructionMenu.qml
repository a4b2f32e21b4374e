import QtQuick
import QtQuick.Controls
import vantrel

// The context menu of the path editor while several instruction rows are
// selected.
Menu {
    id: menu
    objectName: "multiInstructionMenu"
    property int instructionId: 0
    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    width: 240
    enabled: typeof simulationControlModel === "undefined" || simulationControlModel.finished

    MenuItem {
        objectName: "convertToMoveCItem"
        text: qsTr("Convert to Move Circular")
        enabled: menu.editor !== null && menu.editor.tableModel.canSelectedConvertToMoveC()
        onTriggered: menu.editor.tableModel.convertSelectedToMoveC()
    }
}
