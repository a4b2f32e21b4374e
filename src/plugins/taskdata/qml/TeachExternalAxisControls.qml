import QtQuick
import QtQuick.Controls
import vantrel

// The external units of the robot's motion group: one chosen from the list
// is jogged by its sliders, with the TCP held in place while "Lock TCP" is
// checked. Shown only for a robot with external units.
Column {
    id: external

    required property var teachModel
    readonly property int rowHeight: ui.paneSingleLineControlHeight

    spacing: ui.paneUnderControlMargin
    visible: teachModel.extAxisList.length > 0

    Row {
        spacing: ui.paneUnderControlMargin
        EditPaneText {
            height: external.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: qsTranslate("TeachInstructionPane", "External Axis")
        }
        CheckBox {
            id: teachLockTcp
            objectName: "teachLockTcp"
            text: qsTranslate("TeachInstructionPane", "Lock TCP")
            checked: false
            onToggled: extSliders.setTcpLockStatus(external.teachModel.mechanismId, checked)
        }
    }
    ListBox {
        id: extAxisBox
        objectName: "teachExtAxisBox"
        width: external.width
        model: external.teachModel.extAxisList
        textRole: "name"
        valueRole: "id"
        onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0
    }
    JogJointSliderGroup {
        id: extSliders
        objectName: "teachExtAxisSliders"
        width: external.width
        isExtJoint: true
        useCommand: true
        objectId: extAxisBox.currentIndex >= 0 && extAxisBox.currentValue !== undefined ? extAxisBox.currentValue : 0
    }
}
