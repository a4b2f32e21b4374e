import QtQuick
import vantrel
import plugin.modeling

// An arc of the ellipse that a centre and the ends of its two axes give,
// from the start to the end angle (degrees, from the major axis); equal
// angles give the whole ellipse.
PartPane {
    id: pane
    objectName: "createEllipticalArcPane"
    pointInputs: [centre, major, minor]
    createEnabled: warning === ""

    function check() {
        warning = pointsWarning(major.editingPos.minus(centre.editingPos), minor.editingPos.minus(centre.editingPos),
                                major.editingPos.minus(minor.editingPos))
    }

    CreatePartModel { id: partModel }

    onCleared: {
        frame.reset()
        centre.clear()
        major.clear()
        minor.clear()
        startAngle.setValue(0)
        endAngle.setValue(0)
        // Cleared points coincide: Create waits until they differ.
        check()
        selectPoint(centre)
        centre.setFocusX()
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        if (!partModel.createEllipticalArc(partName, centre.pos, major.pos, minor.pos, startAngle.value, endAngle.value))
            return
        actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    PointInput { id: centre; objectName: "centrePoint"; width: pane.fieldWidth; text: qsTr("Center Point X, Y, Z(mm)"); onClicked: pane.selectPoint(centre); onEditingPosChanged: pane.check() }
    PointInput { id: major; objectName: "majorPoint"; width: pane.fieldWidth; text: qsTr("Major Axis End Point X, Y, Z(mm)"); onClicked: pane.selectPoint(major); onEditingPosChanged: pane.check() }
    PointInput { id: minor; objectName: "minorPoint"; width: pane.fieldWidth; text: qsTr("Minor Axis End Point X, Y, Z(mm)"); onClicked: pane.selectPoint(minor); onEditingPosChanged: pane.check() }
    NumberRow { id: startAngle; objectName: "startAngleInput"; width: pane.fieldWidth; text: qsTr("Start Angle (deg)") }
    NumberRow { id: endAngle; objectName: "endAngleInput"; width: pane.fieldWidth; text: qsTr("End Angle (deg)") }
}
