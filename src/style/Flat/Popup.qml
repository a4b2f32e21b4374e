import QtQuick
import QtQuick.Templates as T
import Flat
import "impl"

T.Popup {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 10
    focus: true
    closePolicy: T.Popup.NoAutoClose

    background: Rectangle {
        id: face
        anchors.fill: parent
        color: Flat.popupPaneBgColor
        // The shadow is made when the popup first shows: a closed popup
        // costs no effect (and no shader build) at start-up.
        property bool shown: false
        onVisibleChanged: if (visible) shown = true
        LayerEffect {
            target: face
            effect: Qt.resolvedUrl("effects/PopupShadow.qml")
            when: face.shown || face.visible
        }
    }
}
