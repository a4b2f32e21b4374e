import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// A border around a surface picked in the station view. The pane follows the
// selection through the plug-in's one border model; the border itself cannot
// be made yet, so "Create" stays disabled and says why.
Rectangle {
    id: pane
    objectName: "createBorderAroundSurfacePane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property var borderModel: typeof createBorderAroundSurfaceModel !== "undefined"
                                       ? createBorderAroundSurfaceModel : null

    Connections {
        target: typeof signalAssistant !== "undefined" ? signalAssistant : null
        function onPaneOpened() {
            if (pane.borderModel)
                pane.borderModel.paneOpened()
            geometryToolsModel.selectMode = GeometrySelect.Face
            signalAssistant.setActionDialogTitle(qsTr("Create Border Around Surface"))
        }
    }

    Component.onDestruction: if (borderModel) borderModel.paneClosed()

    ColumnLayout {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Select Surface") }
        TTextField {
            objectName: "surfaceField"
            Layout.fillWidth: true
            readOnly: true
            placeholderText: "Select in Station View"
            text: pane.borderModel ? pane.borderModel.selectedText : ""
        }
        WhyDisabled {
            Layout.alignment: Qt.AlignRight
            reason: qsTr("Borders cannot be created around a surface yet.")
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: false
                onClicked: pane.borderModel.create()
            }
        }
    }
}
