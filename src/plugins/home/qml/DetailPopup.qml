import QtQuick
import QtQuick.Controls

// An event's detail: the category as the title, the detail as rich text
// (the event texts' own markup; user text in it is escaped).
Popup {
    id: popup
    objectName: "eventDetailPopup"

    property string title: ""
    property string detail: ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 300
    height: 190
    padding: 0
    modal: false
    // Takes the keyboard, so Escape reaches it.
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: ui.popupPaneBgColor
        border.color: ui.borderColor
        border.width: 1
    }

    contentItem: Item {
        Rectangle {
            id: titleBar
            width: parent.width
            height: 28
            color: ui.headerColor
            Text {
                objectName: "eventDetailTitle"
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: popup.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: ui.contentTextColor
                font.pixelSize: ui.fontSize
                font.bold: true
            }
            Image {
                id: closeButton
                objectName: "eventDetailClose"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                sourceSize: Qt.size(12, 12)
                source: "qrc:/images/small_close.svg"
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: popup.close()
                }
            }
        }
        Flickable {
            id: body
            anchors.top: titleBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            clip: true
            contentHeight: detailText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Text {
                id: detailText
                objectName: "eventDetailText"
                width: body.width
                text: popup.detail
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                color: ui.contentTextColor
                font.pixelSize: ui.fontSize
            }
        }
    }
}
