import QtQuick
import vantrel
import plugin.modeling

// A full ellipse from its centre, the end of its major axis and its minor
// radius.
PartPane {
    id: pane
    objectName: "createEllipsePane"
    pointInputs: [centre, major]
    createEnabled: !centre.editingPos.fuzzyEquals(major.editingPos) && minorRadius.editingValue > 1e-6

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        centre.clear()
        major.clear()
        minorRadius.setValue(0)
        selectPoint(centre)
        centre.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createEllipse(partName, centre.pos, major.pos, minorRadius.value))
            return
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: centre; objectName: "centrePoint"; width: pane.fieldWidth; text: qsTr("Center Point X, Y, Z(mm)"); onClicked: pane.selectPoint(centre) }
    PointInput { id: major; objectName: "majorPoint"; width: pane.fieldWidth; text: qsTr("Major Axis End Point X, Y, Z(mm)"); onClicked: pane.selectPoint(major) }
    NumberRow { id: minorRadius; objectName: "minorRadiusInput"; width: pane.fieldWidth; text: qsTr("Minor Radius (mm)") }
}
