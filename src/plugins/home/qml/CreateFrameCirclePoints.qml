import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// A frame at the centre of the circle through three points picked on edges
// or typed: Z the circle's normal, X towards the first point.
Rectangle {
    id: pane
    objectName: "createFrameCirclePointsPane"
    color: ui.paneBgColor

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    property int selectedIndex: 0
    readonly property var boxes: [p1, p2, p3]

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
        FramePointInput { id: p1; index: 0; title: qsTr("Point 1"); selected: true; markers: frameUtil; onPicked: pane.selectPoint(0) }
        FramePointInput { id: p2; index: 1; title: qsTr("Point 2"); markers: frameUtil; onPicked: pane.selectPoint(1) }
        FramePointInput { id: p3; index: 2; title: qsTr("Point 3"); markers: frameUtil; onPicked: pane.selectPoint(2) }
        SelectAnchor {
            objectName: "circleAnchorInput"
            width: parent.width
            paneModel: frameModel.selectAnchorModel
        }
        PushButton {
            objectName: "createFrameCircleButton"
            anchors.right: parent.right
            text: qsTr("Create")
            enabled: nameInput.valid && p1.pos !== undefined && frameModel.arePointsValid(p1.pos, p2.pos, p3.pos)
            onClicked: {
                frameModel.createFrameFromCirclePoints(nameInput.text, p1.pos, p2.pos, p3.pos)
                frameUtil.removeAllVisual()
                signalAssistant.closeActionDialog()
            }
        }
    }
}
