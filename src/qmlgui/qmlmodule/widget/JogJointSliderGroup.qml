import QtQuick
import plugin.controller 1.0
import vantrel
import "internal/JogRows.js" as Rows

// The teach panes' joint jog panel: one JointSlider row per joint of one
// mechanism, reporting press, release and box entries to the signal
// assistant besides jogging the joints.
Item {
    id: jogJointSliderGroup

    property int objectId: 0
    property bool useCommand: true
    property real step: 1.0
    property bool isExtJoint: false
    property int targetId: 0

    readonly property int rowCount: jointModel.values.length

    function setTcpLockStatus(manipId, lockTcp) { jointModel.setTcpLockStatus(lockTcp, manipId) }
    function entry(list, i) { return Rows.entry(list, i) }

    implicitHeight: rowCount * 40

    onObjectIdChanged: jointModel.initData(objectId)

    JogJointSliderModel { id: jointModel; objectName: "jointModel" }

    Column {
        id: sliderGroup
        anchors.fill: parent
        spacing: ui.paneControllerMargin

        // An integer model: new value lists rebind the rows, only a change
        // of the joint count rebuilds them.
        Repeater {
            model: jogJointSliderGroup.rowCount

            JointSlider {
                id: jointRow
                required property int index
                property real lastPos: 0

                width: sliderGroup.width
                text: (jogJointSliderGroup.isExtJoint ? qsTr("Axis") : qsTr("Joint")) + (index + 1)
                from: jogJointSliderGroup.entry(jointModel.limits, 2 * index)
                to: jogJointSliderGroup.entry(jointModel.limits, 2 * index + 1)
                lower: jogJointSliderGroup.entry(jointModel.variableLimits, 2 * index)
                upper: jogJointSliderGroup.entry(jointModel.variableLimits, 2 * index + 1)
                step: jogJointSliderGroup.step
                pos: jogJointSliderGroup.entry(jointModel.values, index)
                Component.onCompleted: value = pos

                onHandleHolded: (v) => {
                    jointModel.initJogging(v)
                    signalAssistant.jogJointSliderHolded()
                }
                onHandleMoved: (v) => Rows.move(jointModel, jointRow, index, v)
                onHandleReleased: (v) => {
                    if (jogJointSliderGroup.useCommand)
                        jointModel.setJointValueWithCmd(index + 1, v)
                    signalAssistant.jogJointSliderReleased()
                }
                onInputValueChanged: (v) => {
                    signalAssistant.jogJointSliderInputValueChanged()
                    Rows.commit(jointModel, jointRow, index, v, jogJointSliderGroup.useCommand)
                }
            }
        }
    }
}
