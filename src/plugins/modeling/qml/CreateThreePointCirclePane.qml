import QtQuick
import vantrel
import plugin.modeling

// The full circle through three points, which must be distinct and not on
// one line.
PartPane {
    id: pane
    objectName: "createThreePointCirclePane"
    pointInputs: [first, second, third]
    createEnabled: warning === ""

    function check() {
        warning = pointsWarning(second.editingPos.minus(first.editingPos), third.editingPos.minus(first.editingPos),
                                second.editingPos.minus(third.editingPos))
    }

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        first.clear()
        second.clear()
        third.clear()
        // Cleared points coincide: Create waits until they differ.
        check()
        selectPoint(first)
        first.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createThreePointCircle(partName, first.pos, second.pos, third.pos))
            return
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: first; objectName: "firstPoint"; width: pane.fieldWidth; text: qsTr("First Point X, Y, Z(mm)"); onClicked: pane.selectPoint(first); onEditingPosChanged: pane.check() }
    PointInput { id: second; objectName: "secondPoint"; width: pane.fieldWidth; text: qsTr("Second Point X, Y, Z(mm)"); onClicked: pane.selectPoint(second); onEditingPosChanged: pane.check() }
    PointInput { id: third; objectName: "thirdPoint"; width: pane.fieldWidth; text: qsTr("Third Point X, Y, Z(mm)"); onClicked: pane.selectPoint(third); onEditingPosChanged: pane.check() }
}
