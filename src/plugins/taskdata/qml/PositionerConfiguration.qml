import QtQuick
import QtQuick.Layouts
import vantrel
import plugin.taskdata

// The target-configuration pane's positioner settings: turn the target
// normals into a world direction near reference angles, or give each axis a
// fixed or synchronised value. A new strategy or axis type outdates the last
// calculation.
FoldLayout {
    id: fold
    objectName: "positionerConfiguration"

    property var positionerConfig: null
    property int inlineTextWidth: 150
    readonly property int jointCount: positionerConfig && positionerConfig.hasPositioner ? positionerConfig.jointCount : 0
    readonly property bool useTargetNormalMode: positionerConfig !== null
                                                && positionerConfig.positionerCalcType === PositionerConfigurationModel.TargetNormal
    readonly property bool onlyExternalAxisMode: positionerConfig !== null && positionerConfig.onlyExternalAxisMode

    signal calculationInvalidated()

    title: qsTr("Positioner Configuration")
    visible: positionerConfig !== null && positionerConfig.hasPositioner

    component NumberRow: RowLayout {
        id: numberRow
        property alias text: label.text
        property string key: ""
        property real from: -180
        property real to: 180
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        EditPaneText { id: label; Layout.preferredWidth: fold.inlineTextWidth }
        TSpinBox {
            objectName: numberRow.key
            Layout.fillWidth: true
            from: numberRow.from
            to: numberRow.to
            decimals: 1
            value: fold.positionerConfig ? fold.positionerConfig[numberRow.key] : 0
            onValueChanged: {
                if (fold.positionerConfig && !vtl.fuzzyEqual(fold.positionerConfig[numberRow.key], value))
                    fold.positionerConfig[numberRow.key] = value
            }
        }
    }
    component ChoiceRow: RowLayout {
        id: choiceRow
        property alias text: label.text
        property string key: ""
        property var entries: []
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        EditPaneText { id: label; Layout.preferredWidth: fold.inlineTextWidth }
        ListBox {
            objectName: choiceRow.key
            Layout.fillWidth: true
            textRole: "text"
            valueRole: "value"
            model: choiceRow.entries
            currentIndex: fold.positionerConfig ? indexOfValue(fold.positionerConfig[choiceRow.key]) : -1
            onActivated: {
                fold.positionerConfig[choiceRow.key] = currentValue
                fold.calculationInvalidated()
            }
        }
    }

    ChoiceRow {
        visible: !fold.onlyExternalAxisMode
        text: qsTr("Planning Strategy")
        key: "positionerCalcType"
        entries: [
            { text: qsTr("Target Normal"), value: PositionerConfigurationModel.TargetNormal },
            { text: qsTr("External Axis"), value: PositionerConfigurationModel.ExternalAxis }
        ]
    }
    ColumnLayout {
        visible: fold.useTargetNormalMode
        Layout.fillWidth: true
        spacing: ui.paneUnderControlMargin
        EditPaneText { Layout.leftMargin: ui.paneLeftMargin; text: qsTr("Rotation") }
        NumberRow { text: qsTr("Around World X"); key: "rotationWorldX" }
        NumberRow { text: qsTr("Around World Y"); key: "rotationWorldY" }
        EditPaneText { Layout.leftMargin: ui.paneLeftMargin; text: qsTr("External Axis Reference") }
        NumberRow {
            text: fold.positionerConfig ? "E" + fold.positionerConfig.logicalAxis1 : ""
            key: "referenceAngle1"
            from: fold.positionerConfig ? fold.positionerConfig.joint1SoftLower : 0
            to: fold.positionerConfig ? fold.positionerConfig.joint1SoftUpper : 0
        }
        NumberRow {
            visible: fold.jointCount === 2
            text: fold.positionerConfig ? "E" + fold.positionerConfig.logicalAxis2 : ""
            key: "referenceAngle2"
            from: fold.positionerConfig ? fold.positionerConfig.joint2SoftLower : 0
            to: fold.positionerConfig ? fold.positionerConfig.joint2SoftUpper : 0
        }
    }
    Repeater {
        model: fold.useTargetNormalMode ? 0 : fold.jointCount
        delegate: ColumnLayout {
            id: axisGroup
            readonly property string n: String(index + 1)
            Layout.fillWidth: true
            spacing: ui.paneUnderControlMargin
            EditPaneText {
                Layout.leftMargin: ui.paneLeftMargin
                text: "E" + (index === 0 ? fold.positionerConfig.logicalAxis1 : fold.positionerConfig.logicalAxis2)
            }
            ChoiceRow {
                text: qsTr("Calculation Type")
                key: "axis" + axisGroup.n + "CalcType"
                entries: [
                    { text: qsTr("Fixed"), value: PositionerConfigurationModel.Fixed },
                    { text: qsTr("Sync"), value: PositionerConfigurationModel.Sync }
                ]
            }
            NumberRow {
                text: qsTr("Value")
                key: "axis" + axisGroup.n + "Value"
                from: index === 0 ? fold.positionerConfig.joint1SoftLower : fold.positionerConfig.joint2SoftLower
                to: index === 0 ? fold.positionerConfig.joint1SoftUpper : fold.positionerConfig.joint2SoftUpper
            }
        }
    }
}
