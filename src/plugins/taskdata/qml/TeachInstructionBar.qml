import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// The teach panes' current instruction with its navigator, and the keys
// that teach before or after it or at the end of the path, modify or delete
// it and switch the handle. `taught` follows every teach key, so the pane
// puts its step inputs back to zero. The texts keep the first teach pane's
// catalogue context.
Column {
    id: bar

    required property var teachModel
    signal taught()

    spacing: ui.paneUnderControlMargin

    component ToolButton: PressButton {
        id: key
        width: 28
        height: 28
        // A key that is off still says why: the button's own tip needs its
        // hover, which a disabled button does not get.
        HoverHandler { id: offHover }
        ToolTip.visible: !key.enabled && offHover.hovered && key.tips !== ""
        ToolTip.text: key.tips
    }

    // A teach key's tip: its name, and while it is disabled, why.
    // `beforeOrAfter`: the key needs a current instruction.
    function teachTip(name, enabled, beforeOrAfter) {
        if (enabled)
            return name
        // MoveC, as the motion type of a taught move, is offered by no teach key.
        if (Number(teachModel.instructionType) === 33)
            return qsTranslate("TeachInstructionPane", "%1\nA circular move is not taught:\nselect two moves, then Convert to Move Circular").arg(name)
        if (beforeOrAfter && teachModel.isPathEmpty)
            return qsTranslate("TeachInstructionPane", "%1\nThe path is empty: Teach at last adds the first move").arg(name)
        if (teachModel.motionPending)
            return qsTranslate("TeachInstructionPane", "%1\nThe robot is still moving").arg(name)
        return qsTranslate("TeachInstructionPane", "%1\nNot offered for the current instruction").arg(name)
    }

    EditPaneText { text: qsTranslate("TeachInstructionPane", "Current Instruction: ") }
    InstructionNavigator {
        id: teachNavigator
        objectName: "teachNavigator"
        width: bar.width
        enabled: !bar.teachModel.isPathEmpty
        model: bar.teachModel.instNavModel
    }
    Row {
        spacing: 4
        ToolButton {
            id: teachBefore
            objectName: "teachBefore"
            tips: bar.teachTip(qsTranslate("TeachInstructionPane", "Teach before instruction"), bar.teachModel.teachEnabled, true)
            source: "qrc:/images/teach_before.svg"
            enabled: bar.teachModel.teachEnabled
            onClicked: { bar.teachModel.teachBefore(); bar.taught() }
        }
        ToolButton {
            id: teachAfter
            objectName: "teachAfter"
            tips: bar.teachTip(qsTranslate("TeachInstructionPane", "Teach after instruction"), bar.teachModel.teachEnabled, true)
            source: "qrc:/images/teach_after.svg"
            enabled: bar.teachModel.teachEnabled
            onClicked: { bar.teachModel.teachAfter(); bar.taught() }
        }
        ToolButton {
            id: teachAtLast
            objectName: "teachAtLast"
            tips: bar.teachTip(qsTranslate("TeachInstructionPane", "Teach at last"), bar.teachModel.teachAtLastEnabled, false)
            source: "qrc:/images/teach_at_last.svg"
            enabled: bar.teachModel.teachAtLastEnabled
            onClicked: { bar.teachModel.teachAtLast(); bar.taught() }
        }
        ToolButton {
            id: modifyInstruction
            objectName: "modifyInstruction"
            tips: qsTranslate("TeachInstructionPane", "Modify Instruction")
            source: "qrc:/images/modity_instruction.svg"
            enabled: bar.teachModel.modifyInstructionEnabled
            onClicked: bar.teachModel.modifyInstruction()
        }
        ToolButton {
            id: deleteInstruction
            objectName: "deleteInstruction"
            tips: qsTranslate("TeachInstructionPane", "Delete instruction")
            source: "qrc:/images/delete_instruction.svg"
            enabled: !bar.teachModel.isPathEmpty
            onClicked: bar.teachModel.deleteInstruction()
        }
        ToolButton {
            id: switchHandle
            objectName: "switchHandle"
            tips: qsTranslate("TeachInstructionPane", "Switch the handle's attachment")
            source: "qrc:/images/switch_handle.svg"
            enabled: bar.teachModel.switchHandleEnabled
            onClicked: bar.teachModel.switchHandle()
        }
    }
}
