import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import "internal"

// The foldable panel through which a pane picks edges in the 3D view, one
// at a time or as tangent chains, and reviews, reverses and removes them.
// The edges live in `model` (an edge list model); the panel switches picking
// on and off, sets the model's mode, angle and direction display and
// forwards the row actions.
FoldLayout {
    id: edgeSelectionPane

    property var model: null
    property alias group: edgeSelection.group
    property alias checked: edgeSelection.checked
    property bool showHoverArrow: false

    // Emitted whenever the number of listed edges changes.
    signal selectedEdgeChanged()

    // EdgeListModel.SelectionMode.AutoExtend.
    readonly property bool autoExtend: selectionModeList.currentValue === 1
    readonly property int edgeCount: model ? model.edgeCount : 0
    property int shownCount: 0

    title: qsTr("Select Edges")

    onEdgeCountChanged: {
        if (edgeCount === shownCount)
            return
        shownCount = edgeCount
        selectedEdgeChanged()
    }

    EdgeArrowModel {
        id: edgeArrowModel
        enabled: !!edgeSelectionPane.model && edgeSelectionPane.checked && edgeSelectionPane.showHoverArrow
    }
    // For tests and panes that look at the hover markers' state.
    readonly property alias arrowModel: edgeArrowModel

    EditPaneText {
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        text: qsTr("Selection Mode")
    }

    ListBox {
        id: selectionModeList
        objectName: "selectionModeList"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        textRole: "display"
        valueRole: "value"
        currentIndex: 0
        model: ListModel {
            ListElement { display: qsTr("Select Edge Individually"); value: 0 }
            ListElement { display: qsTr("Auto-Select Tangent Edges"); value: 1 }
        }
        onActivated: if (edgeSelectionPane.model) edgeSelectionPane.model.selectionMode = currentValue
    }

    Rectangle {
        objectName: "angleRow"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: ui.paneSingleLineControlHeight
        color: ui.paneBgColor
        visible: edgeSelectionPane.autoExtend

        EditPaneText {
            id: angleCaption
            width: 120
            height: ui.paneSingleLineControlHeight
            text: qsTr("Angle(deg)")
            visible: edgeSelectionPane.autoExtend
        }

        TSpinBox {
            id: angleBox
            objectName: "angleBox"
            anchors.left: angleCaption.right
            anchors.leftMargin: ui.controlGroupPadding
            anchors.right: parent.right
            anchors.verticalCenter: angleCaption.verticalCenter
            value: 5
            step: 1
            from: 0
            to: 90
            visible: edgeSelectionPane.autoExtend
            onValueChanged: if (edgeSelectionPane.model) edgeSelectionPane.model.tangentAngle = value * Math.PI / 180
        }
    }

    SelectionInput {
        id: edgeSelection
        objectName: "edgeSelection"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        height: ui.paneSingleLineControlHeight
        checked: false
        clearBtnVisible: true
        text: edgeSelectionPane.model ? edgeSelectionPane.model.edgeCount + qsTr(" Edges") : ""

        onCheckedChanged: {
            const model = edgeSelectionPane.model
            if (model)
                model.active = checked
            if (!checked)
                return
            geometryToolsModel.selectMode = GeometrySelect.Edge
            if (model)
                model.showDirection = true
        }
        onClearBtnClicked: if (edgeSelectionPane.model) edgeSelectionPane.model.clear()
    }

    CheckBox {
        id: directionBox
        objectName: "directionBox"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: ui.paneSingleLineControlHeight
        text: qsTr("Show Edge Direction")
        checked: isShown()

        function isShown() { return !!edgeSelectionPane.model && edgeSelectionPane.model.showDirection }

        // The box shows the model's value; a toggle goes to the model.
        onToggled: {
            const wanted = checked
            if (edgeSelectionPane.model)
                edgeSelectionPane.model.showDirection = wanted
            checked = Qt.binding(isShown)
        }
    }

    EditPaneText {
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        height: ui.paneSingleLineControlHeight
        Layout.preferredHeight: ui.paneSingleLineControlHeight
        text: qsTr("Edge List")
    }

    PickListFrame {
        id: edgeList
        objectName: "edgeList"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: 5 * ui.paneSingleLineControlHeight
        model: edgeSelectionPane.model
        reverseShown: !!edgeSelectionPane.model && edgeSelectionPane.model.showDirection
        reverseTip: qsTr("Reverse Edge")
        removeTip: qsTr("Remove from list")

        onRowClicked: index => {
            currentIndex = index
            if (edgeSelectionPane.model)
                edgeSelectionPane.model.onItemSelected(index)
        }
        onReverseClicked: index => { if (edgeSelectionPane.model) edgeSelectionPane.model.reverseEdge(index) }
        onRemoveClicked: index => {
            if (edgeSelectionPane.model)
                edgeSelectionPane.model.removeEdge(index)
            currentIndex = -1
        }
        onBlankClicked: {
            currentIndex = -1
            if (edgeSelectionPane.model)
                edgeSelectionPane.model.clearSelection()
        }
    }
}
