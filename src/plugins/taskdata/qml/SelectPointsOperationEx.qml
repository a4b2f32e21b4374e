import QtQuick
import QtQuick.Controls
import vantrel

// Three points in millimetres that make a frame, typed or picked in the 3D
// view: a click on a snapped position fills the selected input and passes
// the selection on. "Apply" is offered only for points that make a frame.
Popup {
    id: popup
    objectName: "selectPointsPopup"

    // The model that judges the points (CreateWobjModel).
    property var checker: null
    property int mode: FrameUtil.Position
    property int selectedInput: -1

    signal applied(vector3d p1, vector3d p2, vector3d p3)

    readonly property var inputs: [first, second, third]
    readonly property bool pointsValid: checker !== null && checker.pointsMakeFrame(first.pos, second.pos, third.pos)

    width: 310
    height: 230
    modal: false
    closePolicy: Popup.NoAutoClose

    FrameUtil { id: frameUtil }

    function select(index) {
        selectedInput = index
        for (let i = 0; i < inputs.length; ++i)
            inputs[i].selected = i === index
        if (index >= 0) {
            const p = inputs[index].pos
            frameUtil.setPointVisual(p.x, p.y, p.z, index)
        }
    }

    onClosed: {
        for (let i = 0; i < inputs.length; ++i)
            inputs[i].setXYZ(0, 0, 0)
        select(-1)
        signalBridge.selectPointsPopupClosed()
    }

    Connections {
        target: mouseHandler
        enabled: popup.opened && popup.selectedInput >= 0
        function onSnappedPositionClicked(x, y, z, m) {
            const index = popup.selectedInput
            popup.inputs[index].setXYZ(x, y, z)
            frameUtil.setPointVisual(x, y, z, index)
            popup.select(Math.min(index + 1, 2))
        }
    }

    background: Rectangle { color: ui.popupPaneBgColor; border.color: ui.borderColor }

    Column {
        anchors.fill: parent
        spacing: 4
        NormalText {
            text: popup.mode === FrameUtil.Position ? qsTr("Position") : qsTr("Three Points")
            font.bold: true
        }
        EditPaneText {
            text: popup.mode === FrameUtil.Position ? qsTr("Position(mm)") : qsTr("First point on X axis(mm)")
        }
        XYZSpinBox { id: first; width: parent.width; onInputsClicked: popup.select(0) }
        EditPaneText {
            text: popup.mode === FrameUtil.Position ? qsTr("Point on X axis(mm)") : qsTr("Second point on X axis(mm)")
        }
        XYZSpinBox { id: second; width: parent.width; onInputsClicked: popup.select(1) }
        EditPaneText {
            text: popup.mode === FrameUtil.Position ? qsTr("Point on XY plane(mm)") : qsTr("Point on Y axis(mm)")
        }
        XYZSpinBox { id: third; width: parent.width; onInputsClicked: popup.select(2) }
        Row {
            anchors.right: parent.right
            spacing: 6
            PushButton {
                objectName: "pointsApplyButton"
                text: qsTr("Apply")
                enabled: popup.pointsValid
                onClicked: {
                    popup.applied(first.pos, second.pos, third.pos)
                    popup.close()
                }
            }
            PushButton {
                text: qsTr("Cancel")
                onClicked: {
                    frameUtil.removeAllVisual()
                    popup.close()
                }
            }
        }
    }
}
