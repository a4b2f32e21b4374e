import QtQuick
import vantrel

// A caption above one pick input for the station object something is
// anchored to. The anchor lives in `paneModel` (any object with `active`,
// `anchorName` and `clearAnchor()`), which takes it from the object tree's
// selection; the field leaves the 3D view's select mode alone.
Rectangle {
    id: widget

    property var paneModel
    property alias titleText: selectAnchorText.text
    property alias group: selectAnchor.group
    // Follows the model's `active` until first toggled or assigned.
    property alias checked: selectAnchor.checked

    color: ui.paneBgColor
    height: childrenRect.height

    EditPaneText {
        id: selectAnchorText
        objectName: "selectAnchorText"
        anchors.top: parent.top
        anchors.left: parent.left
        text: qsTr("Select Anchor")
    }

    SelectionInput {
        id: selectAnchor
        objectName: "selectAnchor"
        anchors.top: selectAnchorText.bottom
        anchors.topMargin: ui.paneUnderTextMargin
        anchors.left: parent.left
        anchors.right: parent.right
        checked: widget.paneModel ? widget.paneModel.active : false
        clearBtnVisible: true
        text: widget.paneModel ? widget.paneModel.anchorName : ""

        onCheckedChanged: if (widget.paneModel) widget.paneModel.active = checked
        onClearBtnClicked: if (widget.paneModel) widget.paneModel.clearAnchor()
    }
}
