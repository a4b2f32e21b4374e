import QtQuick
import QtQuick.Controls
import "qrc:/Flat/impl" as Style

// An icon button filled brown while checked; disabled, it greys as a whole.
Button {
    id: checkButton

    property string source: ""
    property string bgcolor: ui.titlePageColor
    property string checkedcolor: "#835C3B"
    property string tips: ""

    hoverEnabled: true

    background: Rectangle {
        id: face
        anchors.fill: parent
        color: checkButton.checked ? checkButton.checkedcolor : checkButton.bgcolor
        border.width: 1
        border.color: (checkButton.checkable && checkButton.hovered) ? ui.borderColor : checkButton.bgcolor
        Style.LayerEffect {
            target: face
            effect: "qrc:/Flat/effects/Greyed.qml"
            when: !face.enabled
        }

        Image {
            id: picture
            objectName: "picture"
            anchors.fill: parent
            anchors.margins: 4
            source: checkButton.source
            sourceSize.width: picture.width | 0
            sourceSize.height: picture.height | 0
        }

        ToolTip {
            objectName: "tip"
            x: 0
            y: checkButton.height + 2
            visible: checkButton.hovered && checkButton.tips !== ""
            text: checkButton.tips
        }
    }
}
