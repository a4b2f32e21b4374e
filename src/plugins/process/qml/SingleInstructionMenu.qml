import QtQuick
import QtQuick.Controls
import vantrel

// The context menu of one instruction row of the path editor.
TMenu {
    id: menu
    objectName: "singleInstructionMenu"
    property int instructionId: 0
    readonly property var editor: typeof pathEditorModel !== "undefined" ? pathEditorModel : null
    menuWidth: 240
    enabled: typeof simulationControlModel === "undefined" || simulationControlModel.finished

    MenuItem {
        objectName: "jumpToInstructionItem"
        text: qsTr("Jump To Instruction")
        onTriggered: {
            if (menu.editor.planned)
                menu.editor.jumpToInstruction(menu.instructionId)
            else
                vtl.invokeAction("jumpToInstruction", [menu.instructionId, menu.editor.tableModel.getTaskId()])
        }
    }
    MenuItem {
        objectName: "teachInstructionItem"
        text: qsTr("Teach Instruction")
        onTriggered: signalAssistant.openActionDialog1("qrc:/taskdata/TeachInstructionPane.qml", [menu.instructionId])
    }
}
