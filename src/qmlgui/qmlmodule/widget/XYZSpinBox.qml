import QtQuick
import QtQuick.Layouts
import vantrel

// Three spin boxes for the X, Y and Z of a point. `selected` marks the point
// that a snapped click in the 3D view is to fill; users write that point in
// with setXYZ.
Rectangle {
    id: position

    property string boxColor: ui.paneBgColor
    property int marginValue: ui.paneLeftMargin
    property int lineHeight: ui.paneSingleLineControlHeight
    property bool selected: false
    property real from: ui.bottomDouble
    property real to: ui.topDouble
    property alias xBoxObjectName: xBox.objectName
    property alias yBoxObjectName: yBox.objectName
    property alias zBoxObjectName: zBox.objectName
    property alias xValue: xBox.value
    property alias yValue: yBox.value
    property alias zValue: zBox.value
    readonly property bool isFocused: xBox.isFocused || yBox.isFocused || zBox.isFocused
    readonly property var pos: Qt.vector3d(xBox.value, yBox.value, zBox.value)
    readonly property vector3d editingPos: Qt.vector3d(xBox.editingValue, yBox.editingValue, zBox.editingValue)
    readonly property alias editingX: xBox.editingValue
    readonly property alias editingY: yBox.editingValue
    readonly property alias editingZ: zBox.editingValue

    signal inputsClicked()

    function setX(x) { xBox.setValue(x) }
    function setY(y) { yBox.setValue(y) }
    function setZ(z) { zBox.setValue(z) }
    function getX() { return xBox.value }
    function getY() { return yBox.value }
    function getZ() { return zBox.value }
    function setEditingX(v) { xBox.setEditingValue(v) }
    function setEditingY(v) { yBox.setEditingValue(v) }
    function setEditingZ(v) { zBox.setEditingValue(v) }
    function setXYZ(x, y, z) {
        setX(x)
        setY(y)
        setZ(z)
    }
    function setVector3d(v) { setXYZ(v.x, v.y, v.z) }
    function setPos(p) { setXYZ(p.x, p.y, p.z) }
    function posToString(d) {
        return [xBox.value, yBox.value, zBox.value].map(v => v.toFixed(d)).join(" ")
    }
    function editingPosToString(d) {
        return [xBox.editingValue, yBox.editingValue, zBox.editingValue].map(v => v.toFixed(d)).join(" ")
    }
    function setFocusX() { xBox.setFocus() }
    function clear() { setXYZ(0, 0, 0) }

    height: lineHeight
    color: boxColor

    // An assignment on purpose: a disabled point cannot be the one a click fills.
    onEnabledChanged: if (!enabled) selected = false

    RowLayout {
        anchors.fill: parent
        spacing: 10

        TSpinBox {
            id: xBox
            objectName: "xBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            from: position.from
            to: position.to
            selected: position.selected
            onInputClicked: position.inputsClicked()
        }
        TSpinBox {
            id: yBox
            objectName: "yBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            from: position.from
            to: position.to
            selected: position.selected
            onInputClicked: position.inputsClicked()
        }
        TSpinBox {
            id: zBox
            objectName: "zBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            from: position.from
            to: position.to
            selected: position.selected
            onInputClicked: position.inputsClicked()
        }
    }
}
