import QtQuick
import QtQuick.Templates as T
import Flat

T.Pane {
    // The template alone is 0×0 whatever it holds, so a pane used as a
    // header (the file dialogs' folder bar) took no room and the list below
    // was drawn over it.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    background: Rectangle {
        color: Flat.paneColor
    }
}
