import QtQuick
import QtQuick.Templates as T
import Flat
import "impl"

T.ToolButton {
    id: _imagebutton

    property bool showTitle: false
    property string titleText: ""

    width: showTitle ? undefined : 36
    height: showTitle ? 70 : 36
    implicitWidth: showTitle ? Math.min(80, Math.max(firstWord.width, secondWord.width) + 16) : 36
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    hoverEnabled: true
    T.ToolTip.visible: hovered && T.ToolTip.text !== ""
    LayerEffect {
        target: _imagebutton
        effect: Qt.resolvedUrl("effects/Greyed.qml")
        when: !_imagebutton.enabled
    }

    Column {
        spacing: 2
        anchors.centerIn: parent

        Image {
            id: _imagebutton_img
            width: 28
            height: 28
            sourceSize.width: 28
            sourceSize.height: 28
            source: _imagebutton.icon.source
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignHCenter
            verticalAlignment: Image.AlignVCenter
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Text {
            id: firstWord
            visible: _imagebutton.showTitle
            // The first space-separated part of the title's first line; empty
            // parts count, nothing is trimmed.
            text: _imagebutton.titleText.split("\n")[0].split(" ")[0]
            width: implicitWidth < 64 ? implicitWidth : 64
            font.pixelSize: 12
            color: "#FFFFFF"
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Text {
            id: secondWord
            visible: _imagebutton.showTitle && _imagebutton.titleText.split("\n")[0].split(" ").length > 1
            text: _imagebutton.titleText.split("\n")[0].split(" ")[1] ?? ""
            width: implicitWidth < 64 ? implicitWidth : 64
            font.pixelSize: 12
            color: "#FFFFFF"
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    background: Rectangle {
        radius: 2
        color: _imagebutton.checked ? "#232323"
             : (_imagebutton.hovered && _imagebutton.enabled) ? "#313131" : "#383838"

        Image {
            width: 4
            height: 4
            sourceSize.width: 4
            sourceSize.height: 4
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            source: "qrc:/images/list_arrow.svg"
            visible: _imagebutton.checkable
        }
    }
}
