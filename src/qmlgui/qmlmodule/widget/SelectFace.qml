import QtQuick
import vantrel

// A caption above one pick input for a single face in the 3D view. The face
// lives in `model` (any object with `faceName` and `active`); the field only
// switches its picking and shows the face's name.
Rectangle {
    id: pane

    property var model
    property alias group: select.group

    color: ui.paneBgColor
    height: childrenRect.height

    EditPaneText {
        id: title
        objectName: "selectFaceText"
        anchors.top: parent.top
        anchors.left: parent.left
        text: qsTr("Select Face")
    }

    // Starts off whatever the model holds: only the user turns it on.
    SelectionInput {
        id: select
        objectName: "selectFace"
        anchors.top: title.bottom
        anchors.topMargin: ui.paneUnderTextMargin
        anchors.left: parent.left
        anchors.right: parent.right
        checked: false
        text: pane.model ? pane.model.faceName : ""

        onCheckedChanged: {
            if (pane.model)
                pane.model.active = checked
            if (checked)
                geometryToolsModel.selectMode = GeometrySelect.Face
        }
    }
}
