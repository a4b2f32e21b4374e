import QtQuick
import vantrel

// The anchor entry of an object's context menu, made as a menu makes it.
Item {
    objectName: "anchorActionProbe"
    property alias action: anchorAction
    AnchorAction { id: anchorAction }
}
