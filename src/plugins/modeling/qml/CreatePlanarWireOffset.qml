import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Previews picked edges of one body, joined into a planar wire, offset in
// their plane. Nothing is created from the offset, so there is no Create.
Rectangle {
    id: pane
    objectName: "createPlanarWireOffsetPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreatePlanarWireOffsetModel { id: offsetModel }

    Component.onCompleted: {
        if (typeof signalAssistant !== "undefined")
            signalAssistant.setActionDialogTitle(qsTr("Planar Wire Offset"))
    }

    ColumnLayout {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EdgeSelection {
            objectName: "edgeSelection"
            Layout.fillWidth: true
            model: offsetModel.edgeList
            checked: true
            onSelectedEdgeChanged: offsetModel.clearPreview()
        }
        NumberRow {
            id: offsetInput
            objectName: "offsetInput"
            Layout.fillWidth: true
            text: qsTr("Offset")
            from: -100000; to: 100000; value: 0
        }
        PushButton {
            objectName: "previewButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Preview")
            width: ui.paneButtonWidth
            height: ui.paneButtonHeight
            onClicked: offsetModel.preview(offsetInput.editingValue)
        }
    }
}
