import QtQuick
import QtQuick.Templates as T
import "impl"

T.ToolTip {
    id: toolTip

    x: 0
    y: parent ? parent.height + 4 : -implicitHeight - 4
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 6
    padding: 6

    contentItem: ControlText {
        anchors.centerIn: parent
        text: toolTip.text
    }

    background: Rectangle {
        anchors.fill: parent
        color: "#1A1A1A"
        opacity: 0.6

        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            color: "#535353"

            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                color: "#353535"
            }
        }
    }
}
