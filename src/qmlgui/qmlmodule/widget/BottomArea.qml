import QtQuick
import QtQuick.Layouts

// The foot of a pane: a separator line and, under it, a column for what the
// pane declares inside (as a rule one row of options and action buttons).
ColumnLayout {
    id: bottomArea

    default property alias contentChildren: contentLayout.data

    width: parent ? parent.width : 0
    height: contentLayout.height + 20
    spacing: 5

    Rectangle {
        id: line
        objectName: "line"
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        Layout.alignment: Qt.AlignTop
        height: 1
        color: "#454545"
    }

    Item {
        id: contentContainer
        objectName: "contentContainer"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.topMargin: ui.paneUnderTextMargin
        height: contentLayout.height
        clip: true

        ColumnLayout {
            id: contentLayout
            objectName: "contentLayout"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
        }
    }
}
