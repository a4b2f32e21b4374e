import QtQuick
import vantrel

// Chooses the frame a pane's pose values are meant in: the world, the
// object's parent, the object itself, or a frame the user picks with the
// frame field shown below the list.
Rectangle {
    id: referenceFramePane

    property SelectReferenceFrameModel referenceFrameModel: null
    property alias checked: selectFrame.checked
    property alias group: selectFrame.group
    property var referenceFrame: referenceFrameModel ? referenceFrameModel.referenceFrame
                                                     : SelectReferenceFrameModel.World

    // The list's choice goes to the model only when it differs from the
    // model's; the frame field picks exactly while a picked frame is chosen.
    function choose(value) {
        if (!referenceFrameModel || referenceFrameModel.referenceFrame === value)
            return
        referenceFrameModel.referenceFrame = value
        selectFrame.checked = value === SelectReferenceFrameModel.User
    }

    implicitWidth: 500
    implicitHeight: childrenRect.height
    color: ui.paneBgColor

    EditPaneText {
        id: referenceText
        objectName: "referenceText"
        anchors.left: parent.left
        anchors.top: parent.top
        text: qsTr("Reference Frame")
    }

    ListBox {
        id: referenceFrameBox
        objectName: "referenceFrameBox"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: referenceText.bottom
        anchors.topMargin: ui.paneUnderTextMargin
        textRole: "name"
        valueRole: "value"
        currentIndex: 0
        model: [
            { name: qsTr("World"), value: SelectReferenceFrameModel.World },
            { name: qsTr("Parent"), value: SelectReferenceFrameModel.Parent },
            { name: qsTr("Local"), value: SelectReferenceFrameModel.Local },
            { name: qsTr("Select Frame"), value: SelectReferenceFrameModel.User }
        ]
        onActivated: referenceFramePane.choose(currentValue)
    }

    // Hidden, it keeps no height and no gap, so the selector shrinks by both.
    SelectFrame {
        id: selectFrame
        objectName: "selectFrame"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: referenceFrameBox.bottom
        anchors.topMargin: visible ? ui.paneUnderControlMargin : 0
        visible: referenceFrameBox.currentValue === SelectReferenceFrameModel.User
        height: visible ? ui.paneSingleLineControlHeight : 0
        model: referenceFramePane.referenceFrameModel ? referenceFramePane.referenceFrameModel.selectFrameModel : null
    }
}
