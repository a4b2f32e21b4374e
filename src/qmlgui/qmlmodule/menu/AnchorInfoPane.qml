import QtQuick
import vantrel

// Shows, read-only, the object the pane's object is anchored to. Its model
// takes the object id from the dialog's announcement of the opening.
Rectangle {
    id: pane

    implicitWidth: 500
    implicitHeight: childrenRect.height + ui.paneTopMargin + ui.paneBottomMargin
    color: ui.paneBgColor

    AnchorInfoModel {
        id: paneModel
    }

    EditPaneText {
        id: title
        objectName: "anchorTitle"
        anchors.top: parent.top
        anchors.topMargin: ui.paneTopMargin
        anchors.left: parent.left
        anchors.leftMargin: ui.paneLeftMargin
        text: qsTr("Anchored Object")
    }

    TTextField {
        objectName: "anchorName"
        anchors.top: title.bottom
        anchors.topMargin: ui.paneUnderControlMargin
        anchors.left: parent.left
        anchors.leftMargin: ui.paneLeftMargin
        anchors.right: parent.right
        anchors.rightMargin: ui.paneRightMargin
        readOnly: true
        text: paneModel.anchorName
    }
}
