import QtQuick
import QtQuick.Controls
import vantrel

// The framed list of the face, edge and curve panels: one row per picked
// item, the current row highlighted with its remove (and, when shown,
// reverse) button. It only announces clicks; the panel decides what they do
// and which row is current.
Rectangle {
    id: frame

    property var model: null
    property alias currentIndex: pickList.currentIndex
    property int buttonSize: 18
    property bool reverseShown: false
    property string removeTip: ""
    property string reverseTip: ""
    readonly property alias list: pickList

    signal rowClicked(int index)
    signal reverseClicked(int index)
    signal removeClicked(int index)
    // A click in the frame on no row.
    signal blankClicked()

    readonly property int rowHeight: ui.paneSingleLineControlHeight

    color: ui.paneBgColor
    border.width: ui.borderWidth
    border.color: ui.groupRecBorderColor

    MouseArea {
        objectName: "blankArea"
        anchors.fill: parent
        onClicked: frame.blankClicked()
    }

    ListView {
        id: pickList
        objectName: "pickList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 1
        // Only as high as its rows, so the space below belongs to the blank area.
        height: Math.min(contentHeight, frame.height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        model: frame.model

        ScrollBar.vertical: ScrollBar {
            objectName: "scrollBar"
            anchors.right: pickList.right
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
            id: row
            required property string display
            required property int index
            readonly property bool current: ListView.isCurrentItem

            width: pickList.width
            height: frame.rowHeight
            clip: true
            color: current ? ui.paneTextSelectedColor : frame.color

            NormalText {
                objectName: "rowText"
                height: parent.height
                anchors.left: parent.left
                anchors.leftMargin: ui.paneLeftMargin
                anchors.right: parent.right
                anchors.rightMargin: ui.paneRightMargin
                horizontalAlignment: Text.AlignLeft
                text: row.display
            }

            Rectangle {
                width: parent.width
                height: 1
                anchors.bottom: parent.bottom
                color: ui.groupRecBorderColor
            }

            MouseArea {
                anchors.fill: parent
                onClicked: frame.rowClicked(row.index)
            }

            IconButton {
                id: reverseBtn
                objectName: "reverseBtn"
                width: frame.buttonSize
                height: frame.buttonSize
                anchors.right: removeBtn.left
                anchors.rightMargin: 1
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/images/reverse_curve.svg"
                fillParent: true
                bgcolor: "transparent"
                tips: frame.reverseTip
                visible: frame.reverseShown && row.current
                onClicked: frame.reverseClicked(row.index)
            }

            IconButton {
                id: removeBtn
                objectName: "removeBtn"
                width: frame.buttonSize
                height: frame.buttonSize
                anchors.right: parent.right
                anchors.rightMargin: ui.paneRightMargin
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/images/remove_scenario.svg"
                fillParent: true
                bgcolor: "transparent"
                tips: frame.removeTip
                visible: row.current
                onClicked: frame.removeClicked(row.index)
            }
        }
    }
}
