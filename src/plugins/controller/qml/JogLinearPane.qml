import QtQuick
import QtQuick.Controls
import vantrel
import plugin.controller

// Moves a frame the robot holds to typed Cartesian values; the drag handle
// in the 3D view does the same by mouse. A typed value is only a request:
// the boxes show what the robot reached.
Rectangle {
    id: pane
    objectName: "jogLinearPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 110

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    JogLinearModel { id: jogModel }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }

    // One Cartesian value: hands a new value to the model and keeps showing
    // the model's, which follows once the jog has finished. The field's note
    // takes a line of its own under it, so that it never lies over the next
    // field.
    component JogRow: Column {
        id: jogRow
        property alias label: rowLabel.text
        property int axis: 0
        property real shown: 0
        property bool rotation: false
        readonly property alias box: box
        spacing: 2
        Row {
            spacing: ui.paneUnderControlMargin
            Label { id: rowLabel }
            TSpinBox {
                id: box
                objectName: "jogBox_" + jogRow.label
                width: content.width - pane.labelWidth - ui.paneUnderControlMargin
                height: pane.rowHeight
                from: jogRow.rotation ? -180 : -100000
                to: jogRow.rotation ? 180 : 100000
                step: jogModel.jogStep
                decimals: 2
                immediately: false
                notePopup: false
                bind: jogRow.shown
                tryValue: function(v) {
                    if (jogRow.rotation)
                        jogModel.rotateAroundAxis(jogRow.axis, v)
                    else
                        jogModel.translateToNewPose(jogRow.axis, v)
                    box.forceValue(jogRow.shown)
                }
            }
        }
        EditPaneText {
            objectName: "jogNote_" + jogRow.label
            visible: box.note !== ""
            x: pane.labelWidth + ui.paneUnderControlMargin
            width: box.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: box.note
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            spacing: ui.paneUnderControlMargin
            Label { text: qsTr("Reference Frame") }
            ListBox {
                id: referenceBox
                objectName: "jogReferenceBox"
                width: content.width - pane.labelWidth - ui.paneUnderControlMargin
                height: pane.rowHeight
                model: jogModel.robholdObjects
                textRole: "name"
                valueRole: "id"
                onActivated: if (currentValue !== undefined) jogModel.referenceObjId = currentValue
            }
        }
        JogRow { id: xRow; label: "X"; axis: JogLinearModel.X; shown: jogModel.jogX }
        JogRow { label: "Y"; axis: JogLinearModel.Y; shown: jogModel.jogY }
        JogRow { label: "Z"; axis: JogLinearModel.Z; shown: jogModel.jogZ }
        JogRow { label: "RX"; axis: JogLinearModel.RX; shown: jogModel.jogRX; rotation: true }
        JogRow { label: "RY"; axis: JogLinearModel.RY; shown: jogModel.jogRY; rotation: true }
        JogRow { label: "RZ"; axis: JogLinearModel.RZ; shown: jogModel.jogRZ; rotation: true }
        Row {
            Label { text: qsTr("Cfg") }
            EditPaneText {
                objectName: "jogLinearConfText"
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                text: jogModel.confString
            }
        }
        Row {
            spacing: ui.paneUnderControlMargin
            Label { text: qsTr("Step") }
            TSpinBox {
                objectName: "jogLinearStepBox"
                width: 120
                height: pane.rowHeight
                from: 0.1
                to: 100.0
                step: 1.0
                miniEnable: true
                miniStep: 0.1
                decimals: 1
                value: jogModel.jogStep
                onValueChanged: jogModel.jogStep = value
            }
            EditPaneText {
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("mm/deg")
            }
        }
    }

    Connections {
        target: jogModel
        function onReferenceObjIdChanged() {
            referenceBox.currentIndex = referenceBox.indexOfValue(jogModel.referenceObjId)
        }
    }
}
