import QtQuick
import QtQuick.Controls
import vantrel

// The right pane's motion events of the run: time, code and title per row; a click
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
            required property string title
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
                    width: Math.max(implicitWidth, 50)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.id
                    textFormat: Text.PlainText
                }
                // The code alone tells the user nothing: its title goes beside it.
                NormalText {
                    objectName: "simulationEventTitle_" + row.index
                    width: row.width - 150 - 50 - 8
                    leftPadding: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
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
