import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// The polyline and spline panes: points added, modified and deleted in a
// list, previewed as straight segments, closed on request. Repeated points
// are refused.
PartPane {
    id: pane

    property bool spline: false
    property var points: []
    property bool modifyingPoint: false
    property int selectedRow: -1
    property vector3d rememberedPoint
    readonly property string duplicateWarning: qsTr("Added points should not be identical.")

    pointInputs: [pointInput]
    createEnabled: !modifyingPoint && points.length >= (closedBox.checked ? 4 : 3)
    // A point being modified ends by Apply or Cancel: emptied under it, the
    // pane would stay modifying a row that no longer exists.
    clearEnabled: !modifyingPoint
    clearDisabledReason: qsTr("Apply or cancel the point being modified first.")

    function rowText(index, p) {
        return "Point%1  ".arg(index) + "(" + p.x.toFixed(1) + " " + p.y.toFixed(1) + " " + p.z.toFixed(1) + ")"
    }
    function isDuplicate(p) {
        for (let i = 0; i < points.length; ++i) {
            if (modifyingPoint && i === selectedRow)
                continue
            if (points[i].fuzzyEquals(p))
                return true
        }
        return false
    }
    // False, with the warning shown, for a repeated point.
    function checkDuplicate(p) {
        if (isDuplicate(p)) {
            warning = duplicateWarning
            return false
        }
        warning = ""
        return true
    }
    function preview() { partModel.previewPolyline(closedBox.checked, points) }
    // A vector read from an input's property stays tied to that property and
    // follows its later edits: the list keeps values of its own.
    function copyOf(p) { return Qt.vector3d(p.x, p.y, p.z) }
    function addPoint(point) {
        const p = copyOf(point)
        if (!checkDuplicate(p))
            return false
        points = points.concat([p])
        rows.append({ "label": rowText(points.length - 1, p) })
        selectedRow = points.length - 1
        preview()
        list.positionViewAtEnd()
        if (spline)
            warning = ""
        return true
    }
    function startModifying() {
        modifyingPoint = true
        selectPoint(pointInput)
        rememberedPoint = copyOf(points[selectedRow])
        pointInput.setPos(rememberedPoint)
    }
    function applyModifying() {
        const p = copyOf(pointInput.editingPos)
        if (!checkDuplicate(p))
            return
        const copy = points.slice()
        copy[selectedRow] = p
        points = copy
        rows.setProperty(selectedRow, "label", rowText(selectedRow, p))
        preview()
        modifyingPoint = false
        pointInput.clear()
    }
    function cancelModifying() {
        pointInput.clear()
        modifyingPoint = false
        const copy = points.slice()
        copy[selectedRow] = rememberedPoint
        points = copy
        preview()
    }
    function deleteSelected() {
        const copy = points.slice()
        copy.splice(selectedRow, 1)
        points = copy
        rows.clear()
        for (let i = 0; i < points.length; ++i)
            rows.append({ "label": rowText(i, points[i]) })
        selectedRow = -1
        if (points.length > 1)
            preview()
        else if (points.length === 1)
            partModel.clearPreviewedVisual()
    }

    CreatePartModel { id: partModel }
    ListModel { id: rows }

    Component.onDestruction: partModel.clearPreviewedVisual()

    onCleared: {
        pointInput.clear()
        rows.clear()
        points = []
        closedBox.checked = false
        partModel.clearPreviewedVisual()
        frame.reset()
        selectedRow = -1
        selectPoint(null)
        pointInput.setFocusX()
    }
    onSnapped: (point) => {
        if (!modifyingPoint) {
            addPoint(point)
        } else if (checkDuplicate(point)) {
            const copy = points.slice()
            copy[selectedRow] = copyOf(point)
            points = copy
            preview()
        }
    }
    onCreateClicked: {
        // A refused shape leaves the pane open with what was entered.
        const created = spline ? partModel.createSpline(partName, closedBox.checked, points)
                               : partModel.createPolyline(partName, closedBox.checked, points)
        if (created)
            actionDialog.close()
    }

    ReferenceFrameRow { id: frame; width: pane.fieldWidth }
    GroupRectangle {
        objectName: "pointGroup"
        width: pane.fieldWidth
        // The pane is drawn on the dialog and its column has no colour of its
        // own to lend the title plate, which masks the frame behind the title.
        color: ui.paneBgColor
        height: pointColumn.implicitHeight + 2 * ui.paneUnderControlMargin
        title: !pane.modifyingPoint ? qsTr("Add new point") : (pane.spline ? qsTr("Modify Point") : qsTr("Modify point"))
        Column {
            id: pointColumn
            x: ui.paneLeftMargin
            y: ui.paneUnderControlMargin
            width: parent.width - ui.paneLeftMargin - ui.paneRightMargin
            spacing: ui.paneUnderControlMargin
            PointInput {
                id: pointInput
                objectName: "pointInput"
                width: parent.width
                text: qsTr("Point Coordinates X, Y, Z(mm)")
                onClicked: pane.selectPoint(pointInput)
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                PushButton {
                    objectName: pane.modifyingPoint ? "cancelPointButton" : "clearPointButton"
                    text: pane.modifyingPoint ? qsTr("Cancel") : qsTr("Clear")
                    width: ui.paneButtonWidth
                    height: ui.paneButtonHeight
                    onClicked: pane.modifyingPoint ? pane.cancelModifying() : pointInput.clear()
                }
                PushButton {
                    objectName: pane.modifyingPoint ? "applyPointButton" : "addPointButton"
                    text: pane.modifyingPoint ? qsTr("Apply") : qsTr("Add")
                    width: ui.paneButtonWidth
                    height: ui.paneButtonHeight
                    onClicked: {
                        if (pane.modifyingPoint) {
                            pane.applyModifying()
                        } else if (pane.addPoint(pointInput.editingPos)) {
                            pointInput.clear()
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        width: pane.fieldWidth
        height: 26
        color: ui.paneBgColor
        border.color: ui.borderColor
        EditPaneText { x: 6; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Points") }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            IconButton {
                objectName: "modifyPointButton"
                width: 22; height: 22
                source: "qrc:/images/rename_scenario.svg"
                tips: qsTr("Modify point")
                enabled: pane.selectedRow >= 0 && !pane.modifyingPoint
                onClicked: pane.startModifying()
            }
            IconButton {
                objectName: "deletePointButton"
                width: 22; height: 22
                source: "qrc:/images/remove_scenario.svg"
                tips: qsTr("Delete point")
                enabled: pane.selectedRow >= 0 && !pane.modifyingPoint
                onClicked: pane.deleteSelected()
            }
        }
    }
    ListView {
        id: list
        objectName: "pointList"
        width: pane.fieldWidth
        height: 22 * 6
        clip: true
        model: rows
        delegate: Rectangle {
            width: list.width
            height: 22
            color: index === pane.selectedRow ? "#6B6B6B" : "transparent"
            Text {
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                text: model.label
                textFormat: Text.PlainText
                color: pane.modifyingPoint && index !== pane.selectedRow ? "#676767" : ui.contentTextColor
            }
            MouseArea {
                anchors.fill: parent
                enabled: !pane.modifyingPoint
                onClicked: { pane.selectedRow = index; pane.selectPoint(null) }
            }
        }
    }
    CheckBox {
        id: closedBox
        objectName: "closedCurveBox"
        text: qsTr("Create Closed Curve")
        onClicked: if (pane.points.length > 2) pane.preview()
    }
}
