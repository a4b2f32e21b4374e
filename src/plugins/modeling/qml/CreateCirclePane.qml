import QtQuick
import vantrel
import plugin.modeling

// A circle about a centre; its normal is world Z turned by the orientation.
PartPane {
    id: pane
    objectName: "createCirclePane"
    pointInputs: [centre]
    createEnabled: radius.editingValue > 0

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        centre.clear()
        orientation.clear()
        radius.setValue(0)
        selectPoint(centre)
        centre.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createCircle(partName, centre.pos, orientation.quaternion, radius.value))
            return
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: centre; objectName: "centrePoint"; width: pane.fieldWidth; text: qsTr("Center Point X, Y, Z(mm)"); onClicked: pane.selectPoint(centre) }
    // Clicking the orientation deselects the point input.
    Item {
        width: pane.fieldWidth
        height: orientation.height
        OrientationSpinBox {
            id: orientation
            objectName: "orientationInput"
            marginValue: 0
        }
        TapHandler { onTapped: pane.selectPoint(null) }
    }
    NumberRow {
        id: radius
        objectName: "radiusInput"
        width: pane.fieldWidth
        text: qsTr("Radius (mm)")
        from: 0; to: 50000; step: 1; value: 0
        onValueChanged: if (diameter && Math.abs(diameter.value - 2 * value) > 1e-9) diameter.setValue(2 * value)
    }
    NumberRow {
        id: diameter
        objectName: "diameterInput"
        width: pane.fieldWidth
        text: qsTr("Diameter (mm)")
        from: 0; to: 100000; step: 1; value: 0
        onValueChanged: if (radius && Math.abs(radius.value - value / 2) > 1e-9) radius.setValue(value / 2)
    }
}
