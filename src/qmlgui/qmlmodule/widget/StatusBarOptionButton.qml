import QtQuick

// A status-bar entry: a short text and a small drop-down arrow; darkens
// under the pointer and reports left clicks.
Rectangle {
    id: optionButton

    property alias text: displayText.text
    property string bgcolor: "#3B3B3B"
    property string hovercolor: "#1C1C1C"

    signal clicked()

    height: parent ? parent.height : 0
    width: displayText.contentWidth + img.width + 32
    color: bgcolor

    Text {
        id: displayText
        objectName: "displayText"
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        height: optionButton.height
        color: ui.statusTextColor
        verticalAlignment: Text.AlignVCenter
    }

    Image {
        id: img
        objectName: "img"
        width: 7
        height: 4
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/images/extension.svg"
        sourceSize: Qt.size(7, 4)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: optionButton.color = optionButton.hovercolor
        onExited: optionButton.color = optionButton.bgcolor
        onClicked: optionButton.clicked()
    }
}
