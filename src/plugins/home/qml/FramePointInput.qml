import QtQuick
import vantrel

// One picked or typed point of a frame pane, shown as a marker in the 3D view.
Column {
    id: point
    property int index: 0
    property alias title: caption.text
    property alias selected: box.selected
    property var markers: null
    readonly property alias pos: box.pos
    signal picked()
    function setXYZ(x, y, z) { box.setXYZ(x, y, z) }
    function clear() { box.clear() }

    width: parent ? parent.width : 400
    spacing: ui.paneUnderTextMargin
    EditPaneText { id: caption }
    XYZSpinBox {
        id: box
        objectName: "framePoint" + (point.index + 1)
        width: parent.width
        onInputsClicked: point.picked()
        onPosChanged: if (point.markers) point.markers.setPointVisual(pos.x, pos.y, pos.z, point.index)
    }
}
