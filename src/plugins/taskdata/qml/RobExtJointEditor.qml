import QtQuick
import QtQuick.Controls
import vantrel

// Six axes: the live joint of the station (jogged at once) beside the value
// stored in the target (written on the pane's Apply or Modify). An axis
// without a joint is shown disabled.
Column {
    id: editor

    property var paneModel: null
    property real step: 1.0
    readonly property real noAxis: 9e9
    readonly property bool external: paneModel ? paneModel.isExtJoint : true

    spacing: 4

    Row {
        width: editor.width
        height: 24
        EditPaneText {
            width: editor.width / 2
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("External Axis Device Joints")
        }
        EditPaneText {
            anchors.verticalCenter: parent.verticalCenter
            text: editor.external ? qsTr("Target External Axes") : qsTr("Target Robot Axes")
        }
    }

    Repeater {
        model: editor.paneModel ? editor.paneModel.jointValues.length : 0
        Row {
            id: axisRow
            required property int index
            readonly property string label: qsTr("Joint" + (index + 1))
            readonly property real live: editor.paneModel.jointValues[index]
            readonly property real lower: editor.paneModel.limits[2 * index]
            readonly property real upper: editor.paneModel.limits[2 * index + 1]
            readonly property real stored: editor.external ? editor.paneModel.extJoint[index]
                                                           : editor.paneModel.robJoint[index]

            objectName: "axisRow" + (index + 1)
            spacing: 4
            enabled: live < editor.noAxis
            height: ui.paneSingleLineControlHeight

            EditPaneText {
                width: 50
                anchors.verticalCenter: parent.verticalCenter
                text: axisRow.label
            }
            TSpinBox {
                id: liveBox
                objectName: "live" + axisRow.label
                width: (editor.width - 50 - 2 * 28 - 44 - 5 * 4) / 2
                height: parent.height
                from: axisRow.lower
                to: axisRow.upper
                step: editor.step
                decimals: 2
                immediately: false
                bind: axisRow.live
                tryValue: function(v) {
                    if (axisRow.lower <= v && v <= axisRow.upper)
                        editor.paneModel.setJointValue(axisRow.index + 1, v)
                }
            }
            PushButton {
                objectName: "toLive" + axisRow.label
                width: 28
                height: parent.height
                text: "←"
                onClicked: liveBox.setValue(targetBox.value)
            }
            PushButton {
                objectName: "toTarget" + axisRow.label
                width: 28
                height: parent.height
                text: "→"
                onClicked: targetBox.setValue(liveBox.value)
            }
            TSpinBox {
                id: targetBox
                objectName: (editor.external ? "ext" : "rob") + axisRow.label
                width: liveBox.width
                height: parent.height
                from: -editor.noAxis
                to: editor.noAxis
                step: editor.step
                decimals: 2
                immediately: false
                bind: axisRow.stored
                tryValue: function(v) {
                    if (editor.external) {
                        let values = editor.paneModel.extJoint
                        values[axisRow.index] = v
                        editor.paneModel.extJoint = values
                    } else {
                        let values = editor.paneModel.robJoint
                        values[axisRow.index] = v
                        editor.paneModel.robJoint = values
                    }
                    targetBox.forceValue(axisRow.stored)
                }
            }
            PushButton {
                objectName: "clear" + axisRow.label
                width: 44
                height: parent.height
                text: qsTr("Clear")
                onClicked: targetBox.setValue(editor.external ? editor.noAxis : 0)
            }
        }
    }
}
