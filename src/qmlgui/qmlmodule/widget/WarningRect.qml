import QtQuick
import QtQuick.Controls
import vantrel

// A framed warning line at the foot of a pane, hidden until its owner shows
// it. Hidden, it takes no room: its height and top margin drop to 0.
Rectangle {
    property string text: ""

    visible: false
    height: childrenRect.height + (visible ? 20 : 0)
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: ui.paneLeftMargin
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: ui.paneRightMargin
    anchors.topMargin: visible ? ui.paneTopMargin : 0
    color: ui.paneBgColor
    border.color: "#F66456"
    border.width: 1

    Image {
        id: warningImg
        objectName: "warningImg"
        source: "qrc:/images/warning_info.svg"
        sourceSize.width: 12
        sourceSize.height: 12
        width: 12
        height: visible ? 12 : 0
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.top: parent.top
        anchors.topMargin: visible ? 10 : 0
    }

    EditPaneText {
        id: warningText
        objectName: "warningText"
        text: parent.text
        anchors.top: parent.top
        anchors.topMargin: visible ? 9 : 0
        anchors.left: warningImg.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        height: visible ? font.pixelSize * lineCount : 0
        color: ui.warningTextColor
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
}
