import QtQuick
import QtQuick.Controls
import vantrel

// The right pane's motion events of the run: time and code per row; a click
// shows the event's text at the instruction's tool in the 3D view.
Rectangle {
    id: pane
    objectName: "simulationEventPane"
    color: ui.paneBgColor

    Row {
        id: header
        width: parent.width
        height: ui.tableRowHeight
        NormalText {
            width: 150
            leftPadding: ui.paneLeftMargin
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Time")
        }
        NormalText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Event")
        }
    }

    MouseArea {
        objectName: "eventBlankArea"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        onClicked: {
            list.currentIndex = -1
            simulationEventModel.showEvent(-1)
            if (typeof infoBoxModel !== "undefined" && infoBoxModel)
                infoBoxModel.boxVisible = false
        }
    }

    ListView {
        id: list
        objectName: "simulationEvents"
        anchors.top: header.bottom
        width: parent.width
        height: Math.min(contentHeight, parent.height - header.height)
        clip: true
        currentIndex: -1
        model: simulationEventModel
        delegate: Rectangle {
            id: row
            required property int index
            required property string time
            required property string id
            objectName: "simulationEvent_" + index
            width: list.width
            height: ui.tableRowHeight
            color: ListView.isCurrentItem ? ui.paneTextSelectedColor : ui.tableViewBgColor
            Row {
                anchors.fill: parent
                NormalText {
                    width: 150
                    leftPadding: ui.paneLeftMargin
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.time
                    textFormat: Text.PlainText
                }
                NormalText {
                    objectName: "simulationEventCode_" + row.index
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.id
                    textFormat: Text.PlainText
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    list.currentIndex = row.index
                    simulationEventModel.showEvent(row.index)
                }
            }
        }
    }
}
