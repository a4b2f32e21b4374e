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

    // The rows of each form: label, spin box, model property, and whether it
    // is a step row. Percent rows show fractions × 100.
    readonly property var percentRows: [
        { name: "startCut", text: qsTr("Start Cut %"), key: "startCutPer", step: false },
        { name: "endCut", text: qsTr("End Cut %"), key: "endCutPer", step: false },
        { name: "startStep", text: qsTr("Start Step %"), key: "startStepPer", step: true },
        { name: "endStep", text: qsTr("End Step %"), key: "endStepPer", step: true }
    ]
    readonly property var offsetRows: [
        { name: "startCutOffset", text: qsTr("Start Cut (mm)"), key: "startCut", step: false },
        { name: "endCutOffset", text: qsTr("End Cut (mm)"), key: "endCut", step: false },
        { name: "startStepOffset", text: qsTr("Start Step (mm)"), key: "startStep", step: true },
        { name: "endStepOffset", text: qsTr("End Step (mm)"), key: "endStep", step: true }
    ]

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

            Repeater {
                model: container.percentRows
                delegate: limitRow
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

            Repeater {
                model: container.offsetRows
                delegate: limitRow
            }
        }
    }

    // One limit: its label and spin box over one model property.
    Component {
        id: limitRow

        Item {
            id: row
            required property var modelData
            readonly property bool percent: modelData.key.endsWith("Per")
            readonly property real scale: percent ? 100 : 1

            width: parent ? parent.width : 0
            height: ui.paneSingleLineControlHeight
            visible: !modelData.step || container.useStep

            EditPaneText {
                id: label
                objectName: row.modelData.name + "Text"
                width: container.textWidth
                height: ui.paneSingleLineControlHeight
                text: row.modelData.text
            }
            TSpinBox {
                objectName: row.modelData.name
                anchors.left: label.right
                anchors.right: parent.right
                anchors.verticalCenter: label.verticalCenter
                from: 0
                to: row.percent ? 100 : 1000000
                step: 1
                bind: container.model ? container.model[row.modelData.key] * row.scale : 0
                onValueChanged: container.write(row.modelData.key, value / row.scale)
            }
        }
    }
}
