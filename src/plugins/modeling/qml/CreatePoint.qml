import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// A point part on a picked edge at a curve length from its start or its end.
Rectangle {
    id: pane
    objectName: "createPointPane"
    color: ui.paneBgColor
    implicitWidth: 350
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property int labelWidth: 120

    CreatePointModel { id: pointModel }

    function pick(bodyId) {
        if (!curveInput.checked)
            return
        pointModel.onEdgeClicked(bodyId)
        distance.setValue(0.0)
    }

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onCurveEdgeClicked(bodyId, edge, btn, modifiers) { pane.pick(bodyId) }
        function onFaceEdgeClicked(bodyId, faceIndex, edge, edgeParam, btn, modifiers) { pane.pick(bodyId) }
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: ui.paneSingleLineControlHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            z: 2
            Label { text: qsTr("Point Type") }
            ListBox {
                objectName: "pointTypeBox"
                width: content.width - pane.labelWidth
                height: ui.paneSingleLineControlHeight
                model: [qsTr("On Curve")]
            }
        }
        Row {
            z: 1
            Label { text: qsTr("Distance From : ") }
            ListBox {
                objectName: "distanceFromBox"
                width: content.width - pane.labelWidth
                height: ui.paneSingleLineControlHeight
                model: [qsTr("Start to End"), qsTr("End to Start")]
                onActivated: (index) => pointModel.isReversed = index === 1
            }
        }
        EditPaneText { text: qsTr("Select Curve") }
        SelectionInput {
            id: curveInput
            objectName: "curveInput"
            width: content.width
            checked: true
            text: pointModel.curveName
        }
        NumberRow {
            id: distance
            objectName: "distanceInput"
            width: content.width
            text: qsTr("Distance: ")
            from: 0
            to: pointModel.curveLength
            step: 1
            value: 0
        }
        Row {
            spacing: 10
            anchors.right: parent.right
            WhyDisabled {
            reason: qsTr("Pick an edge in the 3D view.")
            PushButton {
                objectName: "previewButton"
                text: qsTr("Preview")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pointModel.edgeSelected
                onClicked: pointModel.preview(distance.value)
            }
            }
            WhyDisabled {
            reason: qsTr("Pick an edge in the 3D view.")
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pointModel.edgeSelected
                onClicked: {
                    pointModel.createPoint(distance.value)
                    actionDialog.close()
                }
            }
            }
        }
    }
}
