import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The foldable panel through which a pane collects points clicked on faces in
// the 3D view and corrects or deletes single points. The points live in
// `model`, which appends one for each face click while picking is on; an
// edit changes a listed point and never adds one. Picking is off during an
// edit, and face clicks then fill the editor instead.
FoldLayout {
    id: widget

    property PointSelectionModel model: null
    property alias group: pointSelection.group
    property alias pointText: pointSelection.text
    property bool editingPoint: false
    property int editingPointIndex: -1
    // Whether picking was on when the current edit began.
    property bool resumePointSelection: false

    title: qsTr("Select Points")

    function beginPointEdit(index) {
        if (!model)
            return
        const point = model.pointAt(index)
        if (point.length !== 3)
            return
        editingPointIndex = index
        resumePointSelection = pointSelection.checked
        pointSelection.checked = false
        pointEditor.setXYZ(point[0], point[1], point[2])
        pointEditor.selected = true
        editingPoint = true
    }

    function endPointEdit(restoreSelection) {
        pointEditor.selected = false
        editingPoint = false
        editingPointIndex = -1
        if (restoreSelection && resumePointSelection)
            pointSelection.checked = true
        resumePointSelection = false
    }

    function applyPointEdit() {
        if (!model)
            return
        const pos = pointEditor.pos
        if (model.updatePoint(editingPointIndex, pos.x, pos.y, pos.z))
            endPointEdit(true)
    }

    SelectionInput {
        id: pointSelection
        objectName: "pointSelection"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        checked: false
        enabled: !widget.editingPoint
        text: "Points"
        clearBtnVisible: true

        onCheckedChanged: {
            if (checked)
                geometryToolsModel.selectMode = GeometrySelect.Face
            if (widget.model)
                widget.model.pointSelectionChecked = checked
        }
        onClearBtnClicked: {
            widget.endPointEdit(false)
            pointList.currentIndex = -1
            if (widget.model)
                widget.model.clearPoints()
        }
    }

    EditPaneText {
        objectName: "pointCaption"
        Layout.leftMargin: ui.paneLeftMargin
        text: qsTr("Point Coordinates X, Y, Z(mm)")
        visible: widget.editingPoint
    }

    XYZSpinBox {
        id: pointEditor
        objectName: "pointEditor"
        Layout.fillWidth: true
        Layout.leftMargin: marginValue
        Layout.rightMargin: marginValue
        visible: widget.editingPoint
        onInputsClicked: selected = true
    }

    RowLayout {
        objectName: "editButtons"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        spacing: ui.paneControllerMargin
        visible: widget.editingPoint

        PushButton {
            objectName: "cancelButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("Cancel")
            onClicked: widget.endPointEdit(true)
        }
        PushButton {
            objectName: "applyButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTr("Apply")
            onClicked: widget.applyPointEdit()
        }
    }

    Rectangle {
        id: pointListTitle
        objectName: "pointListTitle"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: ui.paneSingleLineControlHeight
        color: ui.paneBgColor
        border.width: ui.borderWidth
        border.color: ui.groupRecBorderColor

        readonly property bool rowActionsEnabled: pointList.currentIndex >= 0 && !widget.editingPoint

        EditPaneText {
            anchors.left: parent.left
            anchors.leftMargin: ui.paneLeftMargin
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("List")
        }

        IconButton {
            objectName: "modifyButton"
            width: 18
            height: 18
            anchors.right: removeButton.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/images/rename_scenario.svg"
            fillParent: true
            bgcolor: "transparent"
            tips: qsTr("Modify point")
            enabled: pointListTitle.rowActionsEnabled
            onClicked: widget.beginPointEdit(pointList.currentIndex)
        }

        IconButton {
            id: removeButton
            objectName: "removeButton"
            width: 18
            height: 18
            anchors.right: parent.right
            anchors.rightMargin: ui.paneRightMargin
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/images/remove_scenario.svg"
            fillParent: true
            bgcolor: "transparent"
            tips: qsTr("Delete point")
            enabled: pointListTitle.rowActionsEnabled
            onClicked: {
                if (widget.model && widget.model.removePoint(pointList.currentIndex))
                    pointList.currentIndex = -1
            }
        }
    }

    Rectangle {
        id: pointListRect
        objectName: "pointListRect"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: 5 * ui.paneSingleLineControlHeight
        color: ui.paneBgColor
        border.width: ui.borderWidth
        border.color: ui.groupRecBorderColor

        ListView {
            id: pointList
            objectName: "pointList"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 1
            height: pointListRect.height
            model: widget.model
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: -1

            ScrollBar.vertical: ScrollBar {
                objectName: "scrollBar"
                anchors.right: pointList.right
                anchors.rightMargin: -1
                contentItem: Rectangle {
                    implicitWidth: ui.paneScrollBarWidth
                    radius: ui.paneScrollBarRadius
                    color: ui.paneScrollBarColor
                    opacity: 0.8
                    visible: parent.size < 1.0
                }
            }

            delegate: Rectangle {
                id: pointDelegate
                required property string display
                required property int index

                width: pointList.width
                height: ui.paneSingleLineControlHeight
                color: ListView.isCurrentItem ? ui.paneTextSelectedColor : pointListRect.color

                NormalText {
                    objectName: "rowText"
                    height: parent.height
                    anchors.left: parent.left
                    anchors.leftMargin: ui.paneLeftMargin
                    anchors.right: parent.right
                    anchors.rightMargin: ui.paneRightMargin
                    horizontalAlignment: Text.AlignLeft
                    text: pointDelegate.display
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    anchors.bottom: parent.bottom
                    color: ui.groupRecBorderColor
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: if (!widget.editingPoint) pointList.currentIndex = pointDelegate.index
                }
            }
        }
    }

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        enabled: widget.editingPoint && pointEditor.selected

        // A click on a face fills the editor; only the model's own face
        // counts when it is restricted to one.
        function onFacePointClicked(bodyId, faceIndex, x, y, z) {
            if (!widget.model)
                return
            if (widget.model.singleFaceOnly && (widget.model.bodyId !== bodyId || widget.model.faceIndex !== faceIndex))
                return
            pointEditor.setXYZ(x, y, z)
        }
    }
}
