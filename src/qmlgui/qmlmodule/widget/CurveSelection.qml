import QtQuick
import QtQuick.Layouts
import vantrel
import "internal"

// The foldable panel through which a pane collects stand-alone curves from
// the object tree's selection. The curves and the current row live in
// `model` (a curve list model); the panel switches picking on and off, sets
// the 3D view to pick whole bodies, and forwards the row actions.
FoldLayout {
    id: widget

    property var model: null
    property alias group: curveSelection.group
    property alias checked: curveSelection.checked

    title: qsTr("Select Curves")

    SelectionInput {
        id: curveSelection
        objectName: "curveSelection"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        height: ui.paneSingleLineControlHeight
        clearBtnVisible: true
        // Follows the model until the input is clicked or assigned.
        checked: !!widget.model && widget.model.active
        text: widget.model ? widget.model.curveCount + qsTr(" Curves") : ""

        // Without a model nothing is written, not even the select mode.
        onCheckedChanged: {
            if (!widget.model)
                return
            // The binding's own echo of `active` needs no write back.
            if (widget.model.active !== checked)
                widget.model.active = checked
            if (checked)
                geometryToolsModel.selectMode = GeometrySelect.Body
        }
        onClearBtnClicked: if (widget.model) widget.model.clear()
    }

    PickListFrame {
        id: listRec
        objectName: "listRec"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: 10 * ui.paneSingleLineControlHeight
        model: widget.model
        currentIndex: widget.model ? widget.model.currentIndex : -1
        reverseShown: !!widget.model && widget.model.showDirection
        reverseTip: qsTr("Reverse curve")
        removeTip: qsTr("Remove from list")

        // The model decides the current row; the list follows it.
        onRowClicked: index => { if (widget.model) widget.model.onItemSelected(index) }
        onReverseClicked: index => { if (widget.model) widget.model.reverseCurve(index) }
        onRemoveClicked: index => { if (widget.model) widget.model.removeCurve(index) }
        onBlankClicked: if (widget.model) widget.model.clearSelection()
    }
}
