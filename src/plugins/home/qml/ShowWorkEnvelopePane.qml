import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Shows the region a six-axis robot reaches: a 2D outline and a 3D volume.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "showWorkEnvelopePane"

    implicitWidth: 320
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    ShowWorkEnvelopeModel { id: envelopeModel }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Select Work Envelope Target") }
        RadioButton {
            objectName: "envelopeRobotWrist"
            text: qsTr("Robot Wrist")
            checked: true
            onCheckedChanged: envelopeModel.setShowRobotWristWorkspace(checked)
        }
        RadioButton {
            id: heldObject
            objectName: "envelopeHeldObject"
            text: qsTr("Held Object")
            onCheckedChanged: envelopeModel.setShowRobotWristWorkspace(!checked)
        }
        ListView {
            id: heldList
            objectName: "envelopeHeldObjects"
            width: parent.width
            height: 72
            clip: true
            enabled: heldObject.checked
            model: envelopeModel.heldObjDatas
            delegate: Rectangle {
                objectName: "envelopeHeld_" + modelData.name
                width: heldList.width
                height: 24
                // Opaque: a clear row shows black where the window is not composited.
                color: ListView.isCurrentItem ? ui.hoverColor : ui.paneBgColor
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    color: heldList.enabled ? ui.contentTextColor : ui.textDimColor
                    text: modelData.name
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        heldList.currentIndex = index
                        envelopeModel.setTooldata(modelData.id)
                    }
                }
            }
        }
        EditPaneText { text: qsTr("Display Settings") }
        CheckBox {
            objectName: "envelopeOutline"
            text: qsTr("2D Outline")
            checked: true
            onCheckedChanged: envelopeModel.setShowOutline(checked)
        }
        CheckBox {
            objectName: "envelopeVolume"
            text: qsTr("3D Volume")
            checked: false
            onCheckedChanged: envelopeModel.setShowVolume(checked)
        }
        Item {
            width: content.width
            height: closeButton.height
            PushButton {
                id: closeButton
                objectName: "envelopeCloseButton"
                anchors.right: parent.right
                text: qsTr("Close")
                onClicked: signalAssistant.closeActionDialog()
            }
        }
    }
}
