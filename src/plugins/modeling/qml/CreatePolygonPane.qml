import QtQuick
import vantrel
import plugin.modeling

// A regular polygon about a vertical axis through the centre, starting at
// the first vertex.
PartPane {
    id: pane
    objectName: "createPolygonPane"
    pointInputs: [centre, firstVertex]
    createEnabled: !centre.editingPos.fuzzyEquals(firstVertex.editingPos) && vertices.editingValue >= 3
                   && vertices.editingValue <= 100

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        centre.clear()
        firstVertex.clear()
        vertices.setValue(3)
        selectPoint(centre)
        centre.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createPolygon(partName, centre.pos, firstVertex.pos, Math.round(vertices.value)))
            return
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: centre; objectName: "centrePoint"; width: pane.fieldWidth; text: qsTr("Center Point X, Y, Z(mm)"); onClicked: pane.selectPoint(centre) }
    PointInput { id: firstVertex; objectName: "firstVertexPoint"; width: pane.fieldWidth; text: qsTr("First Vertex Point X, Y, Z(mm)"); onClicked: pane.selectPoint(firstVertex) }
    NumberRow { id: vertices; objectName: "verticesInput"; width: pane.fieldWidth; text: qsTr("Number of Vertices"); decimals: 0; from: 3; to: 100; step: 1; value: 3 }
}
