import QtQuick
import QtQuick.Controls

// The coordinates of the point under the cross reference, selectable.
TextField {
    objectName: "homeStatusField"
    readOnly: true
    selectByMouse: true
    width: contentWidth + 20
    implicitWidth: contentWidth + 20
    horizontalAlignment: TextInput.AlignHCenter
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: ui.smallFontSize
    color: ui.textColor
    text: typeof statusBarModel !== "undefined" && statusBarModel ? statusBarModel.crossRefCoordinate : ""
    background: Rectangle {
        color: "#3B3B3B"
        border.color: "#333333"
        border.width: 1
    }
}
