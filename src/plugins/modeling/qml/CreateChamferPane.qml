import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Bevels edges picked on faces of one solid body, by a length and an angle
// or by two lengths measured on the picked face and its neighbour.
Rectangle {
    id: pane
    objectName: "createChamferPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property bool byAngle: chamferModel.mode === CreateChamferModel.LengthAngle

    CreateChamferModel { id: chamferModel }

    Component.onCompleted: {
        if (typeof signalAssistant !== "undefined")
            signalAssistant.setActionDialogTitle(qsTr("Create Chamfer"))
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            z: 1
            EditPaneText {
                width: 170
                height: ui.paneSingleLineControlHeight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Mode")
            }
            ListBox {
                objectName: "modeBox"
                width: content.width - 170
                height: ui.paneSingleLineControlHeight
                model: ["Length/Angle", "Length/Length"]
                currentIndex: chamferModel.mode
                onActivated: (index) => chamferModel.mode = index
            }
        }
        NumberRow {
            id: length1
            objectName: "length1Input"
            width: content.width
            text: qsTr("Length 1 (mm)")
            from: 0
            to: 50000
            step: 1
            value: chamferModel.length1
            onValueChanged: chamferModel.length1 = value
        }
        NumberRow {
            id: second
            objectName: "secondInput"
            width: content.width
            text: pane.byAngle ? qsTr("Angle (deg)") : qsTr("Length 2 (mm)")
            from: 0
            to: 50000
            step: 1
            value: pane.byAngle ? chamferModel.angle : chamferModel.length2
            onValueChanged: {
                if (pane.byAngle)
                    chamferModel.angle = value
                else
                    chamferModel.length2 = value
            }
        }
        EdgeSelection {
            id: edges
            objectName: "edgeSelection"
            width: content.width
            model: chamferModel.edgeList
            checked: true
        }
        Item {
            width: content.width
            height: createButton.height
            PushButton {
                id: createButton
                objectName: "createButton"
                anchors.right: parent.right
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                text: qsTr("Create")
                enabled: edges.edgeCount > 0 && length1.editingValue > 0 && second.editingValue > 0
                onClicked: {
                    chamferModel.create()
                    actionDialog.close()
                }
            }
        }
    }
}
