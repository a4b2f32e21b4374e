import QtQuick
import QtQuick.Controls

// A flat tab: an accent line under the current one.
AbstractButton {
    id: tab
    property bool current: false
    property bool closable: false
    signal closeRequested()
    hoverEnabled: true
    implicitHeight: 30
    implicitWidth: Math.min(220, tabText.implicitWidth + (closable ? 40 : 28))
    contentItem: Item {
        PlainLabel {
            id: tabText
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.right: closeButton.visible ? closeButton.left : parent.right
            anchors.rightMargin: closeButton.visible ? 2 : 14
            anchors.verticalCenter: parent.verticalCenter
            text: tab.text
            color: tab.current ? ui.textColor : ui.textDimColor
        }
        Text {
            id: closeButton
            visible: tab.closable
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "\u00d7"
            color: closeArea.containsMouse ? ui.textColor : ui.textDimColor
            font.pixelSize: ui.titleFontSize
            MouseArea {
                id: closeArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                onClicked: tab.closeRequested()
            }
        }
    }
    background: Rectangle {
        color: tab.current ? ui.panelColor : (tab.hovered ? ui.hoverColor : "transparent")
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 2
            color: ui.accentColor
            visible: tab.current
        }
    }
}
