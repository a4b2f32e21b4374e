import QtQuick
import plugin.controller 1.0
import vantrel
import "internal/JogRows.js" as Rows

// The joint jog panel of one mechanism: one slider row per joint. Dragging
// jogs at once without recording; a release or a box entry records one
// command from where the jog began. Rows follow the mechanism unless held.
Rectangle {
    id: control

    property int objId: 0
    property bool useCommand: true
    property real step: 1.0
    property bool titleVisible: false
    property bool isExtJoint: false
    property var paneModel: sliderModel

    readonly property int rowCount: paneModel.values.length

    function entry(list, i) { return Rows.entry(list, i) }

    color: ui.paneBgColor
    // The title, when shown, pushes the rows down by its height and margin.
    implicitHeight: (titleVisible ? jointJogText.height + 2 * ui.paneUnderControlMargin : 0)
                    + rowCount * (ui.paneUnderControlMargin + ui.sliderExHeight) + ui.paneUnderControlMargin

    onObjIdChanged: paneModel.initData(objId)

    JogJointSliderModel { id: sliderModel }

    EditPaneText {
        id: jointJogText
        width: parent.width
        anchors.top: parent.top
        anchors.left: parent.left
        text: qsTr("Joint Values")
        visible: control.titleVisible
        height: control.titleVisible ? font.pixelSize : 0
    }

    Column {
        width: parent.width
        anchors.top: jointJogText.bottom
        anchors.topMargin: 2 * ui.paneUnderControlMargin
        anchors.bottom: parent.bottom
        spacing: ui.paneControllerMargin

        // An integer model: new value lists rebind the rows, only a change
        // of the joint count rebuilds them.
        Repeater {
            model: control.rowCount

            TSliderEx {
                id: row
                required property int index
                property real pos: control.entry(control.paneModel.values, index)
                property bool isHolded: false
                property real lastPos: 0

                width: parent ? parent.width : 0
                color: ui.paneBgColor
                text: (control.isExtJoint ? qsTr("Axis") : qsTr("Joint")) + (index + 1)
                from: control.entry(control.paneModel.limits, 2 * index)
                to: control.entry(control.paneModel.limits, 2 * index + 1)
                lower: control.entry(control.paneModel.variableLimits, 2 * index)
                upper: control.entry(control.paneModel.variableLimits, 2 * index + 1)
                step: control.step

                onPosChanged: if (!isHolded) value = pos
                Component.onCompleted: value = pos

                onHandleHolded: (v) => {
                    isHolded = true
                    control.paneModel.initJogging(v)
                }
                onHandleMoved: (v) => Rows.move(control.paneModel, row, index, v)
                onHandleReleased: (v) => {
                    if (control.useCommand)
                        control.paneModel.setJointValueWithCmd(index + 1, v)
                    isHolded = false
                }
                onInputValueChanged: (v) => Rows.commit(control.paneModel, row, index, v, control.useCommand)
            }
        }
    }
}
