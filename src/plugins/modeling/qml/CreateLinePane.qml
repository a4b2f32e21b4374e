import QtQuick
import vantrel
import plugin.modeling

// A straight edge between two distinct points.
PartPane {
    id: pane
    objectName: "createLinePane"
    pointInputs: [startPoint, endPoint]
    createEnabled: !startPoint.editingPos.fuzzyEquals(endPoint.editingPos)

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        startPoint.clear()
        endPoint.clear()
        selectPoint(startPoint)
        startPoint.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createLine(partName, startPoint.pos, endPoint.pos))
            return
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: startPoint; objectName: "startPoint"; width: pane.fieldWidth; text: qsTr("Start Point X, Y, Z(mm)"); onClicked: pane.selectPoint(startPoint) }
    PointInput { id: endPoint; objectName: "endPoint"; width: pane.fieldWidth; text: qsTr("End Point X, Y, Z(mm)"); onClicked: pane.selectPoint(endPoint) }
}
