import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Flat

T.Popup {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 10
    focus: true
    closePolicy: T.Popup.NoAutoClose

    background: Rectangle {
        anchors.fill: parent
        color: Flat.popupPaneBgColor
        // The shadow is made when the popup first shows: a closed popup
        // costs no effect (and no shader build) at start-up.
        property bool shown: false
        onVisibleChanged: if (visible) shown = true
        layer.enabled: shown || visible
        layer.effect: DropShadow {
            horizontalOffset: 2
            verticalOffset: 2
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.3)
            transparentBorder: true
        }
    }
}
