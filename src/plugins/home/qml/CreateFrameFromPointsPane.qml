import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// A frame from three points: the origin, a point on X and one on the XY
// plane, or two points on X and one on Y. Create stays off while the points
// coincide or lie on one line.
Rectangle {
    id: pane
    objectName: "createFrameFromPointsPane"
    color: ui.paneBgColor

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    property int mode: FrameUtil.Position
    property bool modeChosen: false
    property int selectedIndex: 0
    readonly property var boxes: [p1, p2, p3]
    readonly property var labels: mode === FrameUtil.Position || !modeChosen
        ? [qsTr("Frame Position (mm)"), modeChosen ? qsTr("Point on X axis (mm)") : qsTr("Point on X Axis (mm)"),
           modeChosen ? qsTr("Point on X-Y plane (mm)") : qsTr("Point on X-Y Plane (mm)")]
        : [qsTr("First Point on X axis (mm)"), qsTr("Second Point on X axis (mm)"), qsTr("Point on Y axis (mm)")]

    CreateFrameModel { id: frameModel }
    FrameUtil { id: frameUtil }

    Component.onCompleted: mouseHandler.isSnapping = true
    Component.onDestruction: {
        frameUtil.removeAllVisual()
        mouseHandler.isSnapping = false
    }

    function selectPoint(index) {
        selectedIndex = index
        for (let i = 0; i < 3; ++i)
            boxes[i].selected = i === index
    }
    function clearPoints() {
        for (const box of boxes)
            box.clear()
        frameUtil.removeAllVisual()
    }

    Connections {
        target: mouseHandler
        function onSnappedPositionClicked(x, y, z, m) {
            pane.boxes[pane.selectedIndex].setXYZ(x, y, z)
            if (pane.selectedIndex < 2)
                pane.selectPoint(pane.selectedIndex + 1)
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        FrameNameInput { id: nameInput; width: parent.width }
        Row {
            ButtonGroup { id: modes }
            RadioButton {
                objectName: "framePositionMode"
                text: qsTr("Position")
                checked: true
                ButtonGroup.group: modes
                onClicked: { pane.mode = FrameUtil.Position; pane.modeChosen = true }
            }
            RadioButton {
                objectName: "frameThreePointsMode"
                text: qsTr("Three Points")
                ButtonGroup.group: modes
                onClicked: { pane.mode = FrameUtil.ThreePoints; pane.modeChosen = true }
            }
        }
        FramePointInput { id: p1; index: 0; title: pane.labels[0]; selected: true; markers: frameUtil; onPicked: pane.selectPoint(0) }
        FramePointInput { id: p2; index: 1; title: pane.labels[1]; markers: frameUtil; onPicked: pane.selectPoint(1) }
        FramePointInput { id: p3; index: 2; title: pane.labels[2]; markers: frameUtil; onPicked: pane.selectPoint(2) }
        Row {
            anchors.right: parent.right
            spacing: ui.paneUnderControlMargin
            PushButton {
                objectName: "framePointsClearButton"
                text: qsTr("Clear")
                onClicked: pane.clearPoints()
            }
            PushButton {
                objectName: "createFrameFromPointsButton"
                text: qsTr("Create")
                enabled: nameInput.valid && p1.pos !== undefined && frameModel.arePointsValid(p1.pos, p2.pos, p3.pos)
                ToolTip.visible: hovered && !enabled
                ToolTip.text: !nameInput.valid ? qsTr("The name is taken.")
                                               : qsTr("The three points must be apart and not on one line")
                onClicked: {
                    frameModel.createFrameFromPoints(nameInput.text, pane.mode, p1.pos, p2.pos, p3.pos)
                    pane.clearPoints()
                    signalAssistant.closeActionDialog()
                }
            }
        }
    }
}
