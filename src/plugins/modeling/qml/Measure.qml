import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// The length of an edge picked on a face.
Rectangle {
    id: pane
    objectName: "measurePane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    MeasureModel { id: measureModel }

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onFaceEdgeClicked(bodyId, faceIndex, edge, edgeParam, btn, modifiers) {
            if (curveInput.checked)
                measureModel.onEdgeClicked(bodyId)
        }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Select Curve") }
        SelectionInput {
            id: curveInput
            objectName: "curveInput"
            width: content.width
            checked: true
            text: measureModel.curveName
        }
        EditPaneText { text: qsTr("Results") }
        TextArea {
            objectName: "resultsText"
            width: content.width
            height: 200
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            text: measureModel.results
            color: ui.contentTextColor
            background: Rectangle { color: ui.paneControlColor }
        }
        Item {
            width: content.width
            height: okButton.height
            PushButton {
                id: okButton
                objectName: "okButton"
                anchors.right: parent.right
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                text: qsTr("OK")
                onClicked: actionDialog.close()
            }
        }
    }
}
