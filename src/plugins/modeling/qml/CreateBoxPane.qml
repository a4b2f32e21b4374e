import QtQuick
import vantrel
import plugin.modeling

// A box with one corner at the pose and its edges along the pose's X
// (length), Y (width) and Z (height). Every size must be positive: a zero
// size has no solid.
PartPane {
    id: pane
    objectName: "createBoxPane"
    createEnabled: length.editingValue > 0 && width_.editingValue > 0 && height_.editingValue > 0

    CreatePartModel { id: partModel }
    PoseEditorModel { id: poseModel }

    onCleared: {
        poseEditor.clear()
        poseEditor.setFocusX()
        length.setValue(100)
        width_.setValue(100)
        height_.setValue(100)
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createBox(partName, poseEditor.pos, poseEditor.quaternion, length.value, width_.value,
                                 height_.value))
            return
        actionDialog.close()
    }

    PoseEditor {
        id: poseEditor
        objectName: "poseEditor"
        width: pane.fieldWidth
        text: qsTr("Corner Point X, Y, Z(mm)")
        model: poseModel
        alignmentVisible: false
    }
    NumberRow { id: length; objectName: "lengthInput"; width: pane.fieldWidth; text: qsTr("Length (mm)"); from: 0; to: 100000; step: 1; value: 100 }
    NumberRow { id: width_; objectName: "widthInput"; width: pane.fieldWidth; text: qsTr("Width (mm)"); from: 0; to: 100000; step: 1; value: 100 }
    NumberRow { id: height_; objectName: "heightInput"; width: pane.fieldWidth; text: qsTr("Height (mm)"); from: 0; to: 100000; step: 1; value: 100 }
}
