import QtQuick

// The centred caption of a tab: white while its tab is the current one.
Text {
    id: tabButtonText

    property bool isActive: false
    property color defaultColor: "#C7C7C7"
    property color avtiveColor: "white"

    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
    height: font.pixelSize
    color: isActive ? avtiveColor : defaultColor
}
