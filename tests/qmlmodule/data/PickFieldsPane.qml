import QtQuick
import QtQuick.Controls
import vantrel

// A pane as the plug-ins lay out their pick fields: the task selector on top
// of a pane model, the reference-frame selector, the point panel and the
// face and anchor fields, the pick inputs in one button group. The face and
// anchor models are stand-ins with the home plug-in's members.
Rectangle {
    id: pane
    objectName: "pickFieldsPane"

    property alias paneModel: paneModelObject
    property alias referenceModel: reference
    property alias pointModel: points
    property alias anchorModel: anchorModelObject

    width: parent ? parent.width : 320
    height: column.height
    color: ui.paneBgColor

    QtObject {
        id: paneModelObject
        objectName: "paneModel"
        property int taskId: 0
    }
    SelectReferenceFrameModel { id: reference }
    PointSelectionModel { id: points }
    QtObject {
        id: faceModelObject
        property bool active: false
        property string faceName: "Box - Face(3)"
    }
    QtObject {
        id: anchorModelObject
        property bool active: false
        property string anchorName: "Table"
        function clearAnchor() { anchorName = "" }
    }
    ButtonGroup { id: pickGroup }

    Column {
        id: column
        width: pane.width
        spacing: ui.paneUnderControlMargin

        TaskSelection {
            objectName: "taskSelection"
            anchors.top: undefined
            foldEnabled: false
            parentModel: paneModelObject
        }
        SelectReferenceFrame {
            objectName: "referenceFrame"
            x: ui.paneLeftMargin
            width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
            referenceFrameModel: reference
            group: pickGroup
        }
        PointSelection {
            objectName: "pointSelectionPanel"
            model: points
            group: pickGroup
        }
        SelectFace {
            objectName: "selectFaceField"
            x: ui.paneLeftMargin
            width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
            model: faceModelObject
            group: pickGroup
        }
        SelectAnchor {
            objectName: "selectAnchorField"
            x: ui.paneLeftMargin
            width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
            paneModel: anchorModelObject
            group: pickGroup
        }
    }
}
