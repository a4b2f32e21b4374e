import QtQuick

// Counts the clicks it takes, by button. Counts per instance.
Rectangle {
    id: counter
    property string text
    property int leftClicks: 0
    property int rightClicks: 0
    width: 80
    height: 30
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton)
                counter.rightClicks++
            else
                counter.leftClicks++
        }
    }
}
