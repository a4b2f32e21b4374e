import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.modeling

// Picked edges of one body, joined into a planar wire and offset in their
// plane: previewed, and created as a part of one curve body.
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
    // A pane opened again proposes a name of its own.
    Connections {
        target: typeof signalAssistant !== "undefined" ? signalAssistant : null
        function onPaneOpened() { nameInput.text = nameManager.nextLayoutObjName("WireOffset") }
    }

    ColumnLayout {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Name") }
        TTextInput {
            id: nameInput
            objectName: "curveNameInput"
            Layout.fillWidth: true
            height: ui.paneSingleLineControlHeight
            text: nameManager.nextLayoutObjName("WireOffset")
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }
        EdgeSelection {
            id: edgeSelection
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
        Row {
            spacing: 10
            Layout.alignment: Qt.AlignRight
            PushButton {
                objectName: "previewButton"
                text: qsTr("Preview")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                onClicked: offsetModel.preview(offsetInput.editingValue)
            }
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: edgeSelection.edgeCount > 0 && Number(nameInput.errorType) === NameManager.ErrorType.None
                onClicked: {
                    if (offsetModel.create(offsetInput.editingValue, nameInput.displayText) !== 0)
                        actionDialog.close()
                }
            }
        }
    }
}
