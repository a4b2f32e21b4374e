import QtQuick
import vantrel
import plugin.modeling

// The arc from the start through the middle point to the end. The pane
// clears itself after Create.
PartPane {
    id: pane
    objectName: "createArcPane"
    pointInputs: [start, middle, end]
    createEnabled: warning === ""

    function check() {
        warning = pointsWarning(start.editingPos.minus(middle.editingPos), end.editingPos.minus(middle.editingPos),
                                end.editingPos.minus(start.editingPos))
    }

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        start.clear()
        middle.clear()
        end.clear()
        // Cleared points coincide: Create waits until they differ.
        check()
        selectPoint(start)
        start.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createArc(partName, start.pos, middle.pos, end.pos))
            return
        pane.clear()
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: start; objectName: "startPoint"; width: pane.fieldWidth; text: qsTr("Start Point X, Y, Z(mm)"); onClicked: pane.selectPoint(start); onEditingPosChanged: pane.check() }
    PointInput { id: middle; objectName: "midPoint"; width: pane.fieldWidth; text: qsTr("Mid Point X, Y, Z(mm)"); onClicked: pane.selectPoint(middle); onEditingPosChanged: pane.check() }
    PointInput { id: end; objectName: "endPoint"; width: pane.fieldWidth; text: qsTr("End Point X, Y, Z(mm)"); onClicked: pane.selectPoint(end); onEditingPosChanged: pane.check() }
}
