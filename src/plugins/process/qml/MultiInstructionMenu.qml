import QtQuick
import QtQuick.Controls
import vantrel

// The context menu of the path editor while several instruction rows are
// selected.
TMenu {
    id: menu
    objectName: "multiInstructionMenu"
    property int instructionId: 0
    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    menuWidth: 240
    enabled: typeof simulationControlModel === "undefined" || simulationControlModel.finished

    MenuItem {
        objectName: "convertToMoveCItem"
        text: qsTr("Convert to Move Circular")
        enabled: menu.editor !== null && menu.editor.tableModel.canSelectedConvertToMoveC()
        onTriggered: menu.editor.tableModel.convertSelectedToMoveC()
    }
}
