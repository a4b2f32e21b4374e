import QtQuick
import QtQuick.Controls.Basic as Basic

// The title bar of a side pane, with a close button when closable.
Rectangle {
    id: paneHeader
    property alias text: headerText.text
    property bool closable: false
    signal closeRequested()
    implicitHeight: 28
    color: ui.panelAltColor
    PlainLabel {
        id: headerText
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: ui.smallFontSize
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.8
        color: ui.textDimColor
    }
    Basic.ToolButton {
        visible: paneHeader.closable
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        text: "\u00d7"
        onClicked: paneHeader.closeRequested()
    }
}
