import QtQuick
import vantrel

// A one-line pick field for a frame: shows the frame `model` holds and, while
// checked, lets the model take the next frame selected in the object tree
// or clicked in the 3D view.
Rectangle {
    id: pane

    // A SelectFrameModel, or any object with `frameName` and `active`.
    property var model
    property alias group: select.group
    // Follows the model's `active` until first assigned.
    property alias checked: select.checked

    color: ui.paneBgColor
    height: childrenRect.height

    SelectionInput {
        id: select
        objectName: "frameInput"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        text: pane.model ? pane.model.frameName : ""
        checked: pane.model ? pane.model.active : false

        onCheckedChanged: {
            if (pane.model)
                pane.model.active = checked
            if (checked)
                geometryToolsModel.selectMode = GeometrySelect.Data
        }
    }
}
