import QtQuick
import QtQuick.Controls
import QtQuick.Window
import vantrel

// "Save Column Set": lists the table's column sets; it stores nothing.
Window {
    id: dialog
    objectName: "saveColumnSetDialog"
    property var tableModel: null
    property int selectedRow: -1
    // As large as its frame and opaque: a clear margin around it shows
    // black where no compositing manager runs.
    width: 360
    height: 450
    flags: Qt.FramelessWindowHint | Qt.Dialog
    color: ui.paneBgColor

    Rectangle {
        anchors.fill: parent
        color: ui.paneBgColor
        border.color: ui.borderColor

        Rectangle {
            id: titleBar
            width: parent.width; height: 32
            color: ui.headerColor
            Text {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Save Column Set")
                color: ui.contentTextColor
            }
            MouseArea {
                anchors.fill: parent
                property point start
                onPressed: function(mouse) { start = Qt.point(mouse.x, mouse.y) }
                onPositionChanged: function(mouse) {
                    dialog.x += mouse.x - start.x
                    dialog.y += mouse.y - start.y
                }
            }
            IconButton {
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 18; height: 18
                source: "qrc:/images/x_icon.svg"
                tips: qsTr("Close")
                onClicked: dialog.close()
            }
        }
        Column {
            x: 16; y: titleBar.height + 12
            width: parent.width - 32
            spacing: 8
            Text { text: qsTr("Existing Column Set"); color: ui.contentTextColor }
            ListView {
                width: parent.width; height: 200
                clip: true
                model: dialog.tableModel ? dialog.tableModel.columnSets : []
                delegate: Rectangle {
                    required property int index
                    required property var modelData
                    width: ListView.view.width; height: 26
                    color: ui.paneControlColor
                    Text { x: 8; anchors.verticalCenter: parent.verticalCenter; text: parent.modelData; color: ui.contentTextColor }
                    Image {
                        anchors.right: parent.right; anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14; height: 14
                        visible: dialog.selectedRow === parent.index
                        source: "qrc:/images/selected.svg"
                    }
                    MouseArea { anchors.fill: parent; onClicked: dialog.selectedRow = parent.index }
                }
            }
            Text { text: qsTr("Name"); color: ui.contentTextColor }
            TextField { width: parent.width }
            PushButton {
                objectName: "saveColumnSetOk"
                text: qsTr("OK")
            }
        }
    }
}
