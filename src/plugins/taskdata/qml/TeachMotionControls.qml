import QtQuick
import vantrel

// The motion type, speed and zone a taught move takes, side by side or,
// given `columns` 1, one under the other.
Grid {
    id: motion

    required property var teachModel
    property int itemWidth: (width - (columns - 1) * spacing) / columns

    columns: 3
    spacing: ui.paneUnderControlMargin

    MotionTypeItem {
        id: teachMotionType
        objectName: "teachMotionType"
        width: motion.itemWidth
        motionType: Number(motion.teachModel.instructionType)
        onCurrentValueChanged: if (currentIndex >= 0 && currentValue !== undefined
                                   && Number(currentValue) !== Number(motion.teachModel.instructionType))
                                   motion.teachModel.instructionType = currentValue
    }
    SpeeddataItem {
        id: teachSpeed
        objectName: "teachSpeed"
        width: motion.itemWidth
        taskId: motion.teachModel.taskId
        speedId: motion.teachModel.speedId
        onCurrentValueChanged: if (currentIndex >= 0 && currentValue) motion.teachModel.speedId = currentValue
    }
    ZonedataItem {
        id: teachZone
        objectName: "teachZone"
        width: motion.itemWidth
        taskId: motion.teachModel.taskId
        zoneId: motion.teachModel.zoneId
        onCurrentValueChanged: if (currentIndex >= 0 && currentValue) motion.teachModel.zoneId = currentValue
    }
}
