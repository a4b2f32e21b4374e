import QtQuick
import QtQuick.Controls
import vantrel

// A pane with the reference-target range panel, as an interpolation pane
// places it, over a range model the test hands in, and the trim-boundary
// panel over its own trim model.
Rectangle {
    id: pane
    objectName: "rangePanels"

    property var rangeModel: null
    property alias trimModel: trim

    width: parent ? parent.width : 320
    height: column.height
    color: ui.paneBgColor

    TrimBoundaryModel { id: trim }
    ButtonGroup { id: pickGroup }

    Column {
        id: column
        width: pane.width

        TargetRangeSelection {
            objectName: "targetRange"
            width: column.width
            model: pane.rangeModel
            enableMidTarget: true
        }
        TrimBoundary {
            objectName: "trimBoundary"
            model: trim
            group: pickGroup
        }
    }
}
