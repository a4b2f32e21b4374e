import QtQuick
import QtQuick.Templates as T
import Flat

T.Pane {
    background: Rectangle {
        color: Flat.paneColor
    }
}
