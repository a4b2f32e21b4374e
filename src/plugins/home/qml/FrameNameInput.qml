import QtQuick
import QtQuick.Controls
import vantrel

// The name of a frame to create: the next free "Frame" name at first, marked
// while the station uses it already.
Column {
    id: field
    property alias text: input.text
    readonly property bool valid: !inUse
    readonly property bool inUse: typeof nameManager !== "undefined" && nameManager.isLayoutObjNameInUse(input.text) !== 0

    spacing: ui.paneUnderTextMargin
    EditPaneText { text: qsTr("Frame Name") }
    TextField {
        id: input
        objectName: "frameNameInput"
        width: field.width
        color: field.inUse ? "red" : palette.text
        text: typeof nameManager !== "undefined" ? nameManager.nextLayoutObjName("Frame") : "Frame"
    }
}
