import QtQuick
import vantrel
import plugin.taskdata

// The tool data and work object a taught move takes, from the task's
// lists, side by side or, given `columns` 1, one under the other. A list
// that shrinks below its choice chooses its first row.
Grid {
    id: frames

    required property var teachModel
    property int itemWidth: (width - (columns - 1) * spacing) / columns

    columns: 2
    spacing: ui.paneUnderControlMargin

    Column {
        width: frames.itemWidth
        NormalText { text: qsTranslate("TeachInstructionPane", "Tooldata") }
        ListBox {
            id: teachToolList
            objectName: "teachToolList"
            width: parent.width
            model: TooldataListModel { taskId: frames.teachModel.taskId }
            textRole: "display"
            valueRole: "id"
            maxVisibleItems: 4
            currentIndex: indexOfValue(frames.teachModel.tooldataId)
            onActivated: frames.teachModel.tooldataId = currentValue
            // Through the model, so the list keeps showing its choice.
            onCountChanged: if (count > 0 && indexOfValue(frames.teachModel.tooldataId) < 0)
                                frames.teachModel.tooldataId = valueAt(0)
        }
    }
    Column {
        width: frames.itemWidth
        NormalText { text: qsTranslate("TeachInstructionPane", "Wobjdata") }
        ListBox {
            id: teachWobjList
            objectName: "teachWobjList"
            width: parent.width
            model: WobjsModel { taskId: frames.teachModel.taskId }
            textRole: "display"
            valueRole: "id"
            maxVisibleItems: 4
            currentIndex: indexOfValue(frames.teachModel.wobjId)
            onActivated: frames.teachModel.wobjId = currentValue
            // Through the model, so the list keeps showing its choice.
            onCountChanged: if (count > 0 && indexOfValue(frames.teachModel.wobjId) < 0)
                                frames.teachModel.wobjId = valueAt(0)
        }
    }
}
