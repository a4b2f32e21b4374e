import QtQuick
import vantrel

// A labelled X, Y, Z input of a point in millimetres; clicking it makes it
// the point that snapped clicks in the 3D view fill.
Column {
    id: point

    property alias text: label.text
    property alias selected: xyz.selected
    readonly property vector3d pos: xyz.pos
    readonly property vector3d editingPos: xyz.editingPos

    signal clicked()

    function setPos(v) { xyz.setVector3d(v) }
    function clear() { xyz.clear() }
    function setFocusX() { xyz.setFocusX() }

    spacing: ui.paneUnderTextMargin

    EditPaneText { id: label }
    XYZSpinBox {
        id: xyz
        objectName: point.objectName + "_xyz"
        width: point.width
        onInputsClicked: point.clicked()
    }
}
