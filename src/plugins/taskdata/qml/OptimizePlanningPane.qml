import QtQuick
import QtQuick.Controls
import vantrel

// The planner's sliders; "Accept" replaces the curve with a planned one.
Item {
    id: planning
    objectName: "optimizePlanningPane"

    required property Item optimizePane

    Column {
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: planning.width - 2 * ui.paneLeftMargin
        // Room for the sliders' value badges above their handles.
        spacing: ui.paneUnderControlMargin + 16

        EditPaneText { text: qsTr("Clearance") }
        TSlider {
            id: clearance
            objectName: "clearanceSlider"
            from: 0
            to: 1
            value: 0.5
        }
        EditPaneText { text: qsTr("Smoothness") }
        TSlider {
            id: smoothness
            objectName: "smoothnessSlider"
            from: 0
            to: 1
            value: 0
        }
        PushButton {
            objectName: "acceptButton"
            width: parent.width
            text: qsTr("Accept")
            onClicked: planning.optimizePane.dataLine.planLine(smoothness.value, clearance.value)
        }
    }
}
