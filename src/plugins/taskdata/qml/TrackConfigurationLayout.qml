import QtQuick
import QtQuick.Layouts
import vantrel
import plugin.taskdata

// The target-configuration pane's track settings: per track axis its
// calculation type and offset. A new type outdates the last calculation.
FoldLayout {
    id: fold
    objectName: "trackConfigurationLayout"

    property var trackConfig: null
    property int inlineTextWidth: 150

    signal calculationInvalidated()

    title: qsTr("Track Configuration")
    visible: trackConfig !== null && trackConfig.hasTrack

    Repeater {
        model: fold.trackConfig ? fold.trackConfig.trackAxisCount : 0
        delegate: ColumnLayout {
            id: group
            readonly property bool second: index === 1
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            spacing: ui.paneUnderControlMargin

            EditPaneText {
                text: "E" + (group.second ? fold.trackConfig.trackLogicalAxis2 : fold.trackConfig.trackLogicalAxis)
            }
            RowLayout {
                Layout.fillWidth: true
                EditPaneText { Layout.preferredWidth: fold.inlineTextWidth; text: qsTr("Calculation Type") }
                ListBox {
                    objectName: group.second ? "trackCalcType2" : "trackCalcType"
                    Layout.fillWidth: true
                    textRole: "text"
                    valueRole: "value"
                    model: [
                        { text: qsTr("Follow"), value: TrackConfigurationModel.Follow },
                        { text: qsTr("Fixed Position"), value: TrackConfigurationModel.FixedPosition },
                        { text: qsTr("Fixed Start Position"), value: TrackConfigurationModel.FixedStartPosition },
                        { text: qsTr("Fixed Middle Position"), value: TrackConfigurationModel.FixedMiddlePosition }
                    ]
                    currentIndex: indexOfValue(group.second ? fold.trackConfig.trackCalcType2
                                                            : fold.trackConfig.trackCalcType)
                    onActivated: {
                        if (group.second)
                            fold.trackConfig.trackCalcType2 = currentValue
                        else
                            fold.trackConfig.trackCalcType = currentValue
                        fold.calculationInvalidated()
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                EditPaneText { Layout.preferredWidth: fold.inlineTextWidth; text: qsTr("Offset") }
                TSpinBox {
                    objectName: group.second ? "trackOffset2" : "trackOffset"
                    Layout.fillWidth: true
                    from: -10000
                    to: 10000
                    decimals: 1
                    value: group.second ? fold.trackConfig.trackOffset2 : fold.trackConfig.trackOffset
                    onValueChanged: {
                        const current = group.second ? fold.trackConfig.trackOffset2 : fold.trackConfig.trackOffset
                        if (vtl.fuzzyEqual(current, value))
                            return
                        if (group.second)
                            fold.trackConfig.trackOffset2 = value
                        else
                            fold.trackConfig.trackOffset = value
                    }
                }
            }
        }
    }
}
