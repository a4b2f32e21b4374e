import QtQuick
import vantrel

// The numeric inputs as a pane shows them: a spin box plain, selected and
// disabled, a step-size link, fields the test types into, a point, an
// orientation in each view and a pose editor.
Rectangle {
    id: pane
    objectName: "spinBoxPane"

    property int tried: 0
    property real triedWith: 0
    property alias poseModel: poseModel

    function destroyPoseEditor() { poseEditor.destroy() }

    width: parent ? parent.width : 320
    height: column.height + 16
    color: ui.paneBgColor

    PoseEditorModel { id: poseModel }

    Column {
        id: column
        x: 8
        y: 8
        width: pane.width - 16
        spacing: 8

        Row {
            spacing: 6
            TSpinBox { objectName: "plainBox"; width: 96; value: 12.5 }
            TSpinBox { objectName: "selectedBox"; width: 96; value: 3; selected: true }
            TSpinBox { objectName: "disabledBox"; width: 96; value: 7; enabled: false }
        }
        Row {
            spacing: 6
            StepSizeButton { objectName: "stepSize"; text: "Step Size: 1.00"; textSize: ui.fontSize }
            TSpinBox { objectName: "field"; width: 64; from: -100; to: 100 }
            TSpinBox {
                objectName: "deferredBox"
                width: 64
                bind: 5
                immediately: false
                tryValue: function(v) { pane.tried += 1; pane.triedWith = v }
            }
            TSpinBox { objectName: "miniBox"; width: 64; to: 100; miniEnable: true; miniStep: 0.1 }
        }
        XYZSpinBox { objectName: "xyz"; width: parent.width; to: 1000 }
        Item {
            width: parent.width
            height: euler.height
            OrientationSpinBox { id: euler; objectName: "euler"; marginValue: 0 }
        }
        Item {
            width: parent.width
            height: quaternionView.height
            OrientationSpinBox { id: quaternionView; objectName: "quaternionView"; marginValue: 0 }
        }
        PoseEditor { id: poseEditor; objectName: "poseEditor"; width: parent.width; model: poseModel }
    }
}
