import QtQuick
import QtQuick.Controls
import vantrel
import QtQuick.Layouts

// One row of a tool-bar menu: an icon, a bold title and a smaller detail
// line under it. `disable` only greys the row; it still triggers.
MenuItem {
    id: toolbarMenuItem

    property string imageSource: ""
    property string detail: ""
    property bool multiLine: false
    property bool disable: false

    width: 330
    height: visible ? 55 : 0
    // The text column spans the row's height from the icon's right to the
    // row's right edge.
    leftPadding: img.x + img.width + ui.paneLeftMargin
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0

    indicator: Image {
        id: img
        objectName: "toolBarMenuIcon"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: ui.toolbarImageSize
        height: ui.toolbarImageSize
        sourceSize: Qt.size(width, height)
        source: toolbarMenuItem.imageSource
        opacity: toolbarMenuItem.disable ? 0.2 : 1
    }

    contentItem: ColumnLayout {
        id: contentLayout
        spacing: 2

        HighLightText {
            id: titleText
            objectName: "toolBarMenuTitle"
            text: toolbarMenuItem.text
            color: toolbarMenuItem.disable ? ui.disabledTextColor : textColor
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: toolbarMenuItem.multiLine ? 2 : 6
        }

        NormalText {
            id: detailText
            objectName: "toolBarMenuDetail"

            // No detail, no room: the title takes the row.
            readonly property real boxHeight: text === "" ? 0
                                              : (toolbarMenuItem.multiLine ? 2.5 : 1.5) * font.pixelSize

            text: toolbarMenuItem.detail
            font.pixelSize: titleText.font.pixelSize - 2
            height: boxHeight
            lineHeight: optionsModel.language === "en_US" ? 0.9 : 0.7
            // A long detail wraps into the box's lines; what does not fit ends
            // in an ellipsis, since a text item does not clip and further
            // lines would run into the next row.
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            color: toolbarMenuItem.disable ? ui.disabledTextColor : textColor
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: boxHeight
            Layout.maximumHeight: boxHeight
            Layout.bottomMargin: toolbarMenuItem.multiLine ? 2 : 8
        }
    }

    background: Rectangle {
        implicitWidth: 400
        implicitHeight: 60
        color: toolbarMenuItem.highlighted && !toolbarMenuItem.disable ? "#6B6B6B" : "transparent"
    }
}
