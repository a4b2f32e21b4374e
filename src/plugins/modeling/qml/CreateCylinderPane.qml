import QtQuick
import vantrel
import plugin.modeling

// A cylinder standing on its base circle at the pose, its axis along the
// pose's Z. Radius and diameter follow each other both ways.
PartPane {
    id: pane
    objectName: "createCylinderPane"
    createEnabled: radius.editingValue > 0 && height_.editingValue > 0

    CreatePartModel { id: partModel }
    PoseEditorModel { id: poseModel }

    onCleared: {
        poseEditor.clear()
        poseEditor.setFocusX()
        radius.setValue(100)
        height_.setValue(100)
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createCylinder(partName, poseEditor.pos, poseEditor.quaternion, radius.value, height_.value))
            return
        actionDialog.close()
    }

    PoseEditor {
        id: poseEditor
        objectName: "poseEditor"
        width: pane.fieldWidth
        text: qsTr("Base Center Point X, Y, Z(mm)")
        model: poseModel
        alignmentVisible: false
    }
    NumberRow {
        id: radius
        objectName: "radiusInput"
        width: pane.fieldWidth
        text: qsTr("Radius (mm)")
        from: 0; to: 100000; step: 1; value: 100
        onValueChanged: if (diameter && Math.abs(diameter.value - 2 * value) > 1e-9) diameter.setValue(2 * value)
    }
    NumberRow {
        id: diameter
        objectName: "diameterInput"
        width: pane.fieldWidth
        text: qsTr("Diameter (mm)")
        // Twice the radius's range: a narrower one would clamp the diameter
        // and, through the coupling, cut a large radius down to half of it.
        from: 0; to: 200000; step: 1; value: 200
        onValueChanged: if (radius && Math.abs(radius.value - value / 2) > 1e-9) radius.setValue(value / 2)
    }
    NumberRow { id: height_; objectName: "heightInput"; width: pane.fieldWidth; text: qsTr("Height (mm)"); from: 0; to: 100000; step: 1; value: 100 }
}
