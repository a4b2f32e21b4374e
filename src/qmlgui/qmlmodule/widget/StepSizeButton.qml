import QtQuick
import QtQuick.Controls

// An underlined link-like text button, such as the step size of a title bar.
Button {
    id: stepSizeButton

    property int textSize: ui.fontSize

    padding: 0
    width: label.implicitWidth + 4
    height: label.implicitHeight + 2
    implicitWidth: width
    implicitHeight: height

    contentItem: Text {
        id: label
        text: stepSizeButton.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.underline: true
        font.pixelSize: stepSizeButton.textSize
        color: stepSizeButton.enabled ? "#70CEFA" : "#676767"
    }
    background: Rectangle {
        color: "transparent"
    }
}
