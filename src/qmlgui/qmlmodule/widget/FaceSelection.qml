import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import "internal"

// The foldable panel through which a pane picks the faces of one part: how
// one click selects, picking on and off, and the picked faces, of which one
// can be highlighted or removed. The faces live in `model`; the panel only
// forwards the user's choices to it and shows it by binding.
FoldLayout {
    id: faceSelectionPane

    property FaceSelectionModel model: null
    property bool singleSelection: false
    property bool showSelectionModeControls: true
    readonly property bool expandToAdjacent: selectionModeList.currentValue === 1
    property alias group: faceSelection.group
    property alias checked: faceSelection.checked

    // FaceSelectionModel.SelectionMode and IsoDirectionOrderModel.IsoType.
    readonly property int modeIndividually: 0
    readonly property int modeAdjacent: 1
    readonly property int directionPositiveU: 2
    readonly property int directionNone: 4

    readonly property int rowHeight: ui.paneSingleLineControlHeight

    title: qsTr("Select Faces")

    onSingleSelectionChanged: if (model) model.singleSelection = singleSelection

    function chooseMode(mode) {
        if (!model)
            return
        model.selectionMode = mode
        model.extendDirection = mode === modeAdjacent ? directionPositiveU : directionNone
        model.clear()
    }

    function chooseDirection(direction) {
        if (!model || model.extendDirection === direction)
            return
        model.extendDirection = direction
        model.clear()
    }

    ListModel {
        id: singleSelectionModeModel
        ListElement { display: qsTr("Select Faces Individually"); value: 0 }
    }

    ListModel {
        id: fullSelectionModeModel
        ListElement { display: qsTr("Select Faces Individually"); value: 0 }
        ListElement { display: qsTr("Auto-Select Adjacent Faces"); value: 1 }
        ListElement { display: qsTr("Auto-Select Tangent Faces"); value: 2 }
    }

    EditPaneText {
        objectName: "modeCaption"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        text: faceSelectionPane.showSelectionModeControls ? qsTr("Selection Mode") : qsTr("Select Face")
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: childrenRect.height
        color: ui.paneBgColor

        ListBox {
            id: selectionModeList
            objectName: "selectionModeList"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            model: faceSelectionPane.singleSelection ? singleSelectionModeModel : fullSelectionModeModel
            textRole: "display"
            valueRole: "value"
            currentIndex: 0
            onActivated: faceSelectionPane.chooseMode(currentValue)
        }
    }

    Rectangle {
        id: extensionDirRow
        objectName: "extensionDirRow"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: faceSelectionPane.rowHeight
        color: ui.paneBgColor
        visible: faceSelectionPane.expandToAdjacent

        EditPaneText {
            id: directionCaption
            width: contentWidth + 10
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Extension Direction")
        }

        RowLayout {
            id: directionRow
            objectName: "directionRow"
            height: faceSelectionPane.rowHeight
            anchors.left: directionCaption.right
            anchors.right: parent.right
            anchors.verticalCenter: directionCaption.verticalCenter
            spacing: ui.paneControllerMargin

            // The four buttons share the row equally.
            readonly property real buttonWidth: (width - spacing * 3) / 4

            Repeater {
                model: [{ text: "+U", value: 2 }, { text: "-U", value: 3 }, { text: "+V", value: 0 },
                        { text: "-V", value: 1 }]

                TRadioButtonEx {
                    required property var modelData
                    objectName: "direction" + modelData.text
                    text: modelData.text
                    Layout.fillWidth: true
                    Layout.preferredWidth: directionRow.buttonWidth
                    implicitHeight: directionRow.height
                    autoExclusive: false
                    checked: isCurrent()

                    function isCurrent() {
                        return !!faceSelectionPane.model && faceSelectionPane.model.extendDirection === modelData.value
                    }

                    // The buttons show the model's direction only; a click
                    // goes to the model and the binding takes its answer.
                    onClicked: {
                        faceSelectionPane.chooseDirection(modelData.value)
                        checked = Qt.binding(isCurrent)
                    }
                }
            }
        }
    }

    SelectionInput {
        id: faceSelection
        objectName: "faceSelection"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        checked: false
        clearBtnVisible: true
        text: faceSelectionPane.model ? faceSelectionPane.model.faceCount + qsTr(" Faces") : ""

        onCheckedChanged: {
            if (faceSelectionPane.model)
                faceSelectionPane.model.active = checked
            if (checked)
                geometryToolsModel.selectMode = GeometrySelect.Face
        }
        onClearBtnClicked: if (faceSelectionPane.model) faceSelectionPane.model.clear()
    }

    EditPaneText {
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        text: qsTr("Face List")
    }

    PickListFrame {
        id: facesListRec
        objectName: "facesListRec"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: faceSelectionPane.expandToAdjacent
                        ? 4 * faceSelectionPane.rowHeight - ui.paneUnderControlMargin
                        : 5 * faceSelectionPane.rowHeight
        model: faceSelectionPane.model
        buttonSize: 15
        removeTip: qsTr("Delete face")

        onRowClicked: index => {
            currentIndex = index
            if (faceSelectionPane.model)
                faceSelectionPane.model.onItemSelected(index)
        }
        onRemoveClicked: index => {
            currentIndex = -1
            if (faceSelectionPane.model)
                faceSelectionPane.model.removeFace(index)
        }
        onBlankClicked: {
            currentIndex = -1
            if (faceSelectionPane.model)
                faceSelectionPane.model.clearSelection()
        }
    }
}
