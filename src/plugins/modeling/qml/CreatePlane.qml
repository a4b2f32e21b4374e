import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// A plane from its start corner, width and height. Nothing in the system
// builds planes yet: "Create" is enabled only where the host offers a plane
// builder, and otherwise says why it is not.
Rectangle {
    id: pane
    objectName: "createPlanePane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property bool canCreate: typeof commandManager !== "undefined" && commandManager !== null
                                      && typeof commandManager.createPlane === "function"

    Connections {
        target: typeof signalAssistant !== "undefined" ? signalAssistant : null
        function onPaneOpened() { signalAssistant.setActionDialogTitle(qsTr("Create Plane")) }
    }

    ColumnLayout {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Start Point X, Y, Z(mm)") }
        XYZSpinBox {
            id: start
            objectName: "startPoint"
            Layout.fillWidth: true
            marginValue: 0
        }
        NumberRow {
            id: width_
            objectName: "widthInput"
            Layout.fillWidth: true
            text: qsTr("Width (mm)")
            from: 0
            to: 100000
            decimals: 2
        }
        NumberRow {
            id: height_
            objectName: "heightInput"
            Layout.fillWidth: true
            text: qsTr("Height (mm)")
            from: 0
            to: 100000
            decimals: 2
        }
        WhyDisabled {
            Layout.alignment: Qt.AlignRight
            reason: pane.canCreate ? qsTr("Give the plane a width and a height.") : qsTr("Planes cannot be created yet.")
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pane.canCreate && width_.editingValue > 0 && height_.editingValue > 0
                onClicked: commandManager.createPlane(start.pos, width_.value, height_.value)
            }
        }
    }
}
