import QtQuick
import QtQuick.Templates as T
import "impl"

T.ToolTip {
    id: toolTip

    x: 0
    // Below its item, or above the origin without one. The parent is read
    // once: the shared tip of attached tool tips outlives the items it is
    // lent to, and at the program's end its binding still runs while such
    // an item is destroyed, when a second read of the parent meets null.
    y: (parent?.height ?? -implicitHeight - 8) + 4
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
