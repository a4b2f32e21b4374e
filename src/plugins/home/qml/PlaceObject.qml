import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Places one object by point pairs picked (snapped) or typed: one pair
// translates it, two turn a direction onto another, three map a frame.
Rectangle {
    id: pane
    objectName: "placeObjectPane"
    color: ui.paneBgColor

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property int mode: placeModel.placeMode
    readonly property bool isRobot: placeModel.objectType === TreeModel.ItemType.Manipulator
    readonly property var inputs: [primaryFrom, primaryTo, axisXFrom, axisXTo, axisYFrom, axisYTo]
    property Item selectedInput: primaryFrom
    readonly property bool dataValid: primaryFrom.pos !== undefined && placeModel.isDataValid(mode, primaryFrom.pos, primaryTo.pos, axisXFrom.pos,
                                                             axisXTo.pos, axisYFrom.pos, axisYTo.pos)

    PlaceObjectModel { id: placeModel }

    Component.onDestruction: {
        if (typeof signalBridge !== "undefined" && signalBridge.showCrossRef)
            signalBridge.showCrossRef(true)
    }

    function select(input, selectMode, line) {
        selectedInput = input
        for (const other of inputs)
            other.selected = other === input
        placeModel.placeSelectMode = selectMode
        placeModel.selectPrimaryLineVisual(line === 0)
        placeModel.selectAxisXLineVisual(line === 1)
        placeModel.selectAxisYLineVisual(line === 2)
    }
    function clearInputs() {
        for (const input of inputs)
            input.clear()
        vtl.removeAllPositionVisuals()
    }
    function apply() {
        const shift = placeModel.getTranslate(primaryFrom.pos, primaryTo.pos, alongX.checked, alongY.checked,
                                              alongZ.checked)
        if (mode === PlaceObjectModel.OnePoint)
            placeModel.placeObject1(shift)
        else if (mode === PlaceObjectModel.TwoPoint)
            placeModel.placeObject2(shift, primaryFrom.pos, axisXFrom.pos, primaryTo.pos, axisXTo.pos)
        else
            placeModel.placeObject3(shift, primaryFrom.pos, axisXFrom.pos, axisYFrom.pos, primaryTo.pos,
                                    axisXTo.pos, axisYTo.pos)
        clearInputs()
    }

    Connections {
        target: mouseHandler
        enabled: pane.selectedInput !== null
        function onSnappedPositionClicked(x, y, z, m) {
            pane.selectedInput.setXYZ(x, y, z)
            placeModel.placeSelectMode = pane.selectedInput.selectMode
            placeModel.setPointVisual(x, y, z)
        }
    }

    component PointInput: Column {
        id: point
        property alias title: caption.text
        property int selectMode: 0
        property int line: 0
        property alias selected: box.selected
        readonly property alias pos: box.pos
        function setXYZ(x, y, z) { box.setXYZ(x, y, z) }
        function clear() { box.clear() }
        width: content.width
        spacing: ui.paneUnderTextMargin
        EditPaneText { id: caption }
        XYZSpinBox {
            id: box
            objectName: point.objectName + "Box"
            width: parent.width
            onInputsClicked: pane.select(point, point.selectMode, point.line)
            onPosChanged: {
                if (!selected)
                    return
                placeModel.placeSelectMode = point.selectMode
                placeModel.setPointVisual(pos.x, pos.y, pos.z)
            }
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        PointInput { id: primaryFrom; objectName: "primaryFrom"; title: qsTr("Primary Point - From (mm)"); selectMode: 1; line: 0; selected: true }
        PointInput { id: primaryTo; objectName: "primaryTo"; title: qsTr("Primary Point - To (mm)"); selectMode: 2; line: 0 }
        PointInput {
            id: axisXFrom; objectName: "axisXFrom"; title: qsTr("Point on X-Axis - From (mm)"); selectMode: 3; line: 1
            visible: pane.mode !== PlaceObjectModel.OnePoint
        }
        PointInput {
            id: axisXTo; objectName: "axisXTo"; title: qsTr("Point on X-Axis - To (mm)"); selectMode: 4; line: 1
            visible: pane.mode !== PlaceObjectModel.OnePoint
        }
        PointInput {
            id: axisYFrom; objectName: "axisYFrom"; title: qsTr("Point on Y-Axis - From (mm)"); selectMode: 5; line: 2
            visible: pane.mode === PlaceObjectModel.ThreePoint
        }
        PointInput {
            id: axisYTo; objectName: "axisYTo"; title: qsTr("Point on Y-Axis - To (mm)"); selectMode: 6; line: 2
            visible: pane.mode === PlaceObjectModel.ThreePoint
        }

        EditPaneText { text: qsTr("Translate along these axes:") }
        Row {
            spacing: 12
            CheckBox { id: alongX; objectName: "alongX"; text: "X"; checked: true }
            CheckBox { id: alongY; objectName: "alongY"; text: "Y"; checked: true }
            CheckBox { id: alongZ; objectName: "alongZ"; text: "Z"; checked: true }
        }

        Column {
            visible: pane.isRobot
            width: parent.width
            EditPaneText { text: qsTr("Move Data Objects Following the Robot : ") }
            Row {
                ButtonGroup { id: follow }
                RadioButton {
                    id: followYes
                    objectName: "placeFollowYes"
                    text: qsTr("Yes")
                    ButtonGroup.group: follow
                    onClicked: placeModel.setMoveUlvarObjectEnabled(true)
                }
                RadioButton {
                    id: followNo
                    objectName: "placeFollowNo"
                    text: qsTr("No")
                    ButtonGroup.group: follow
                    onClicked: placeModel.setMoveUlvarObjectEnabled(false)
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: ui.paneUnderControlMargin
            PushButton {
                objectName: "placeClearButton"
                text: qsTr("Clear")
                onClicked: pane.clearInputs()
            }
            PushButton {
                objectName: "placeApplyButton"
                text: qsTr("Apply")
                enabled: (followYes.checked || followNo.checked || !pane.isRobot) && pane.dataValid
                ToolTip.visible: hovered && !enabled
                ToolTip.text: pane.isRobot && !followYes.checked && !followNo.checked
                              ? qsTr("Choose first whether the robot's data follow it")
                              : pane.mode === PlaceObjectModel.OnePoint ? qsTr("Enter a To point other than the From point")
                              : pane.mode === PlaceObjectModel.TwoPoint ? qsTr("Each end needs two different points")
                              : qsTr("Each end needs three points that make a frame")
                onClicked: pane.apply()
            }
        }
    }
}
