import QtQuick
import vantrel

// The 3D view's one info box, shown, moved and hidden by the GUI library's
// info box model. The model reports points in the view's device pixels, so
// the box lies in a layer of that many pixels, scaled back onto the view.
Item {
    Item {
        id: layer
        objectName: "infoBoxLayer"
        readonly property real ratio: environment.devicePixelRatio > 0 ? environment.devicePixelRatio : 1
        width: parent.width * ratio
        height: parent.height * ratio
        scale: 1 / ratio
        transformOrigin: Item.TopLeft

        InfoBox {
            objectName: "infoBox"
            text: infoBoxModel.text
            hornPos: infoBoxModel.pos
            visible: infoBoxModel.boxVisible
        }
    }
}
