import QtQuick
import vantrel

// A pose relative to its model's reference frame: typed into the position and
// orientation boxes, snapped from a click in the 3D view while the position
// boxes are selected, or aligned to an object chosen while the alignment
// button is checked. The model does the frame arithmetic.
Rectangle {
    id: poseEditor

    property PoseEditorModel model: null
    property bool snappingEnabled: true
    readonly property vector3d editingPos: positionInput.editingPos
    readonly property vector3d pos: positionInput.pos
    readonly property quaternion quaternion: orientationInput.quaternion
    property alias posInputSelected: positionInput.selected
    property alias checked: alignmentObjInput.checked
    property alias group: alignmentObjInput.group
    property bool alignmentVisible: true
    property string text: qsTr("Position X, Y, Z(mm)")
    property var pose: vtl.pose(pos.x, pos.y, pos.z, quaternion.scalar, quaternion.x, quaternion.y, quaternion.z)

    function setFocusX() { positionInput.setFocusX() }
    function setPos(p) { positionInput.setXYZ(p.x, p.y, p.z) }
    function setQuaternion(q) { orientationInput.setQuaternion(q) }
    function setPose(p, q) {
        setPos(p)
        setQuaternion(q)
    }
    function clear() {
        positionInput.clear()
        orientationInput.clear()
    }
    function resetAlignmentObjInput() {
        alignmentObjInput.checked = false
        if (model)
            model.alignmentLabelText = qsTr("Click here to select alignment target")
    }
    function clearSelection() { posInputSelected = false }

    // A model that has not labelled the button yet gets the prompt.
    onModelChanged: if (model && model.alignmentLabelText === "") resetAlignmentObjInput()

    color: ui.paneBgColor
    border.color: ui.borderColor
    border.width: ui.borderWidth
    height: childrenRect.height + 2 * ui.controlGroupPadding
            - (alignmentVisible ? 0 : alignmentObjInput.height + ui.paneUnderControlMargin)

    Connections {
        target: poseEditor.model
        function onPoseChanged(pos, orient) {
            poseEditor.setPos(pos)
            orientationInput.setQuaternion(orient)
        }
        function onReferenceChanged() { poseEditor.resetAlignmentObjInput() }
    }

    Connections {
        target: mouseHandler
        enabled: positionInput.selected
        function onSnappedPositionClicked(x, y, z, m) {
            if (poseEditor.model)
                poseEditor.setPos(poseEditor.model.getRelativePos(x, y, z))
        }
    }

    Connections {
        target: treeSelectionModel
        enabled: alignmentObjInput.checked
        function onSelectionChanged() {
            if (poseEditor.model && treeSelectionModel.selection.current)
                poseEditor.model.setAlignmentObject(treeSelectionModel.selection.current.id)
        }
    }

    Component.onDestruction: mouseHandler.isSnapping = false

    EditPaneText {
        id: positionText
        objectName: "positionText"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: ui.controlGroupPadding
        anchors.leftMargin: ui.controlGroupPadding
        text: poseEditor.text
        enabled: poseEditor.snappingEnabled
    }

    XYZSpinBox {
        id: positionInput
        objectName: "positionInput"
        anchors.top: positionText.bottom
        anchors.topMargin: ui.paneUnderTextMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: ui.controlGroupPadding
        anchors.rightMargin: ui.controlGroupPadding
        marginValue: 0
        enabled: poseEditor.snappingEnabled
        onInputsClicked: {
            selected = true
            poseEditor.resetAlignmentObjInput()
        }
        onSelectedChanged: mouseHandler.isSnapping = selected
    }

    Item {
        id: orientationHolder
        anchors.top: positionInput.bottom
        anchors.topMargin: ui.paneUnderTextMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: ui.controlGroupPadding
        anchors.rightMargin: ui.controlGroupPadding
        height: orientationInput.height

        OrientationSpinBox {
            id: orientationInput
            objectName: "orientationInput"
            marginValue: 0
            editable: poseEditor.snappingEnabled
            onInputsClicked: {
                positionInput.selected = false
                poseEditor.resetAlignmentObjInput()
            }
        }
    }

    SelectionInput {
        id: alignmentObjInput
        objectName: "alignmentObjInput"
        anchors.top: orientationHolder.bottom
        anchors.topMargin: ui.paneUnderControlMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: ui.controlGroupPadding
        anchors.rightMargin: ui.controlGroupPadding
        visible: poseEditor.alignmentVisible
        text: poseEditor.model ? poseEditor.model.alignmentLabelText : ""
        onCheckedChanged: {
            if (!checked)
                return
            positionInput.selected = false
            geometryToolsModel.selectMode = GeometrySelect.Data
        }
    }
}
