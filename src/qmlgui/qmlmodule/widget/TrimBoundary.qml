import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The trim-boundary points of a guide-surface operation: while "Points" is
// checked, face clicks in the 3D view append points to `model`, listed in
// pick order. Only the user or the shared button group unchecks "Points":
// a collapsed or hidden panel keeps picking, and shows "Points" checked
// again when it is opened. The pane owning the model takes both away.
FoldLayout {
    id: trimBoundary

    property TrimBoundaryModel model: null
    property alias group: pointSelection.group

    title: qsTr("Trim Boundaries")

    SelectionInput {
        id: pointSelection
        objectName: "pointSelection"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        checked: false
        text: "Points"
        clearBtnVisible: true

        onCheckedChanged: {
            if (checked)
                geometryToolsModel.selectMode = GeometrySelect.Face
            if (trimBoundary.model)
                trimBoundary.model.pointSelectionChecked = checked
        }
        onClearBtnClicked: if (trimBoundary.model) trimBoundary.model.clearPoints()
    }

    EditPaneText {
        id: pointListTitle
        objectName: "pointListTitle"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        text: qsTr("List")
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
            model: trimBoundary.model
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: -1

            ScrollBar.vertical: ScrollBar {
                id: pointListScroll
                objectName: "pointListScroll"
                anchors.right: pointList.right
                anchors.rightMargin: -1
                contentItem: Rectangle {
                    implicitWidth: ui.paneScrollBarWidth
                    radius: ui.paneScrollBarRadius
                    color: ui.paneScrollBarColor
                    opacity: 0.8
                    visible: pointListScroll.size < 1.0
                }
            }

            delegate: Rectangle {
                id: pointRow
                required property string display
                required property int index

                width: pointList.width
                height: ui.paneSingleLineControlHeight
                color: ListView.isCurrentItem ? ui.paneTextSelectedColor : pointListRect.color

                NormalText {
                    objectName: "pointText"
                    height: parent.height
                    anchors.left: parent.left
                    anchors.leftMargin: ui.paneLeftMargin
                    anchors.right: parent.right
                    anchors.rightMargin: ui.paneRightMargin
                    horizontalAlignment: Text.AlignLeft
                    text: pointRow.display
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    anchors.bottom: parent.bottom
                    color: ui.groupRecBorderColor
                }
            }
        }
    }
}
