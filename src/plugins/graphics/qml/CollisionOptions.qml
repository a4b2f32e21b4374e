import QtQuick
import QtQuick.Controls
import vantrel

// Whether a run pauses at the first collision it finds.
Dialog {
    id: dialog
    objectName: "collisionOptions"
    title: qsTr("Collision options")
    modal: true
    anchors.centerIn: parent
    standardButtons: Dialog.Ok | Dialog.Cancel

    CheckBox {
        id: stop
        objectName: "stopOnCollision"
        text: qsTr("Stop Simulation When a Collision is Detected")
        checked: collisionSets.collisionStopSimulation
    }
    onAccepted: {
        collisionSets.collisionStopSimulation = stop.checked
        destroy()
    }
    onRejected: destroy()
}
