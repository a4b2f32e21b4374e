import QtQuick
import vantrel
import plugin.modeling

// A rectangle from its start corner, sides along world X and Y, turned by
// the orientation about the start corner.
PartPane {
    id: pane
    objectName: "createRectanglePane"
    pointInputs: [start]
    createEnabled: length.editingValue > 1e-6 && width_.editingValue > 1e-6

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        start.clear()
        orientation.clear()
        length.setValue(0)
        width_.setValue(0)
        selectPoint(start)
        start.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createRectangle(partName, start.pos, orientation.quaternion, length.value, width_.value))
            return
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: start; objectName: "startPoint"; width: pane.fieldWidth; text: qsTr("Start Point X, Y, Z(mm)"); onClicked: pane.selectPoint(start) }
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
    NumberRow { id: length; objectName: "lengthInput"; width: pane.fieldWidth; text: qsTr("Length (mm)"); from: 0; to: 100000; step: 1 }
    NumberRow { id: width_; objectName: "widthInput"; width: pane.fieldWidth; text: qsTr("Width (mm)"); from: 0; to: 100000; step: 1 }
}
