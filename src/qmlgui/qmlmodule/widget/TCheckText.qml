import QtQuick
import QtQuick.Controls

// A check row: a tick shown only while fully checked, the text at a fixed
// place beside it, and a grey highlight under the pointer.
CheckBox {
    id: checkText

    padding: 0
    // The text starts right of the tick's place (16 + 12 + 8) whether or not the tick shows.
    leftPadding: 36
    spacing: 4
    height: 30

    indicator: Image {
        id: mark
        objectName: "mark"
        width: 12
        height: 12
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/images/selected.svg"
        sourceSize.width: mark.width
        sourceSize.height: mark.height
        visible: checkText.checkState === Qt.Checked
    }

    contentItem: Text {
        text: checkText.text
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        clip: true
        color: checkText.enabled ? ui.contentTextColor : ui.disabledTextColor
    }

    background: Rectangle {
        anchors.fill: parent
        color: checkText.hovered ? "#6B6B6B" : "transparent"
    }
}
