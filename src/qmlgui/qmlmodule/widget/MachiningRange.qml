import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The "Trim and Extend" section: the four limits of a machining range, as
// offsets in millimetres or as percentages, edited straight in the model.
// Every write of the model rebuilds its owner's curves, so a field writes
// only a value the model does not already hold: what the model pushed into
// a field is never written back.
FoldLayout {
    id: container

    property bool useStep: true
    property MachiningRangeModel model: null
    readonly property int textWidth: 140

    title: qsTr("Trim and Extend")

    // The echo guard: a value the model already holds is not written again.
    function write(key, value) {
        if (!model || vtl.fuzzyEqual(model[key], value))
            return
        model[key] = value
    }

    function setPercentageMode(on) {
        if (model)
            model.usePercentageMode = on
    }

    Rectangle {
        id: trimAndExtendRec
        objectName: "trimAndExtendRec"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: radioGroup.height + ui.paneUnderControlMargin
                        + (percentageRec.visible ? percentageRec.height : offsetRec.height)
        color: ui.paneBgColor

        Rectangle {
            id: radioGroup
            objectName: "radioGroup"
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: childrenRect.width
            height: ui.paneSingleLineControlHeight
            color: ui.paneBgColor

            // Both follow the model's mode whoever changes it; a click writes
            // the mode even when it is already in force.
            TRadioButtonEx {
                id: offsetBtn
                objectName: "Offset"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                autoExclusive: false
                text: qsTr("Offset")
                checked: isCurrent()
                function isCurrent() { return !!container.model && !container.model.usePercentageMode }
                onClicked: {
                    container.setPercentageMode(false)
                    checked = Qt.binding(isCurrent)
                }
            }
            TRadioButtonEx {
                id: percentageRadio
                objectName: "Percentage"
                anchors.left: offsetBtn.right
                anchors.leftMargin: -1
                anchors.verticalCenter: parent.verticalCenter
                autoExclusive: false
                text: qsTr("Percentage")
                checked: isCurrent()
                function isCurrent() { return !!container.model && container.model.usePercentageMode }
                onClicked: {
                    container.setPercentageMode(true)
                    checked = Qt.binding(isCurrent)
                }
            }
        }

        Column {
            id: percentageRec
            objectName: "percentageRec"
            anchors.top: radioGroup.bottom
            anchors.topMargin: ui.paneUnderControlMargin
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: ui.paneUnderControlMargin
            clip: true
            visible: !!container.model && container.model.usePercentageMode

            LimitRow {
                RowLabel { id: startCutText; objectName: "startCutText"; text: qsTr("Start Cut %") }
                LimitBox { id: startCut; objectName: "startCut"; key: "startCutPer" }
            }

            LimitRow {
                RowLabel { id: endCutText; objectName: "endCutText"; text: qsTr("End Cut %") }
                LimitBox { id: endCut; objectName: "endCut"; key: "endCutPer" }
            }

            LimitRow {
                stepRow: true
                RowLabel { id: startStepText; objectName: "startStepText"; text: qsTr("Start Step %") }
                LimitBox { id: startStep; objectName: "startStep"; key: "startStepPer" }
            }

            LimitRow {
                stepRow: true
                RowLabel { id: endStepText; objectName: "endStepText"; text: qsTr("End Step %") }
                LimitBox { id: endStep; objectName: "endStep"; key: "endStepPer" }
            }
        }

        Column {
            id: offsetRec
            objectName: "offsetRec"
            anchors.top: radioGroup.bottom
            anchors.topMargin: ui.paneUnderControlMargin
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: ui.paneUnderControlMargin
            clip: true
            visible: !percentageRec.visible

            LimitRow {
                RowLabel { id: startCutOffsetText; objectName: "startCutOffsetText"; text: qsTr("Start Cut (mm)") }
                LimitBox { id: startCutOffset; objectName: "startCutOffset"; key: "startCut" }
            }

            LimitRow {
                RowLabel { id: endCutOffsetText; objectName: "endCutOffsetText"; text: qsTr("End Cut (mm)") }
                LimitBox { id: endCutOffset; objectName: "endCutOffset"; key: "endCut" }
            }

            LimitRow {
                stepRow: true
                RowLabel { id: startStepOffsetText; objectName: "startStepOffsetText"; text: qsTr("Start Step (mm)") }
                LimitBox { id: startStepOffset; objectName: "startStepOffset"; key: "startStep" }
            }

            LimitRow {
                stepRow: true
                RowLabel { id: endStepOffsetText; objectName: "endStepOffsetText"; text: qsTr("End Step (mm)") }
                LimitBox { id: endStepOffset; objectName: "endStepOffset"; key: "endStep" }
            }
        }
    }

    // A row of a form: its label at the left, its spin box from the label to
    // the right edge. The step rows show only while `useStep` is set.
    component LimitRow: Item {
        property bool stepRow: false
        width: parent ? parent.width : 0
        height: ui.paneSingleLineControlHeight
        visible: !stepRow || container.useStep
    }
    component RowLabel: EditPaneText {
        width: container.textWidth
        height: ui.paneSingleLineControlHeight
    }
    // The spin box over one model property; a percent row shows fractions × 100.
    component LimitBox: TSpinBox {
        required property string key
        readonly property real scale: key.endsWith("Per") ? 100 : 1
        anchors.left: parent.left
        anchors.leftMargin: container.textWidth
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: scale === 100 ? 100 : 1000000
        step: 1
        bind: container.model ? container.model[key] * scale : 0
        onValueChanged: container.write(key, value / scale)
    }
}
