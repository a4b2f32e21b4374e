import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Rounds edges picked on one solid body with one radius.
Rectangle {
    id: pane
    objectName: "createFilletPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateFilletModel { id: filletModel }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        NumberRow {
            id: radius
            objectName: "radiusInput"
            width: content.width
            text: qsTr("Radius (mm)")
            from: 0
            to: 50000
            step: 1
            value: filletModel.radius
            onValueChanged: filletModel.radius = value
        }
        EdgeSelection {
            id: edges
            objectName: "edgeSelection"
            width: content.width
            model: filletModel.edgeList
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
                enabled: edges.edgeCount > 0 && radius.editingValue > 0
                onClicked: {
                    filletModel.create()
                    actionDialog.close()
                }
            }
        }
    }
}
