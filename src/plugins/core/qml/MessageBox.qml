import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A question or notice of `vtl.messageBox`: the text, one button per
// standard button asked for, and the answer to Yes. It never waits.
Window {
    id: box
    objectName: "messageBox"
    property string text
    property int buttons: 0x400
    property var yes: null

    // In the order the buttons stand, left to right.
    readonly property var known: [
        { value: 0x4000, name: "Yes", label: qsTr("Yes") },
        { value: 0x10000, name: "No", label: qsTr("No") },
        { value: 0x400, name: "Ok", label: qsTr("OK") },
        { value: 0x800, name: "Save", label: qsTr("Save") },
        { value: 0x800000, name: "Discard", label: qsTr("Discard") },
        { value: 0x2000000, name: "Apply", label: qsTr("Apply") },
        { value: 0x200000, name: "Close", label: qsTr("Close") },
        { value: 0x400000, name: "Cancel", label: qsTr("Cancel") }
    ]
    readonly property var shown: {
        const list = known.filter(function(b) { return (box.buttons & b.value) !== 0 })
        return list.length > 0 ? list : [known[2]]
    }

    function answer(value) {
        close()
        if (value === 0x4000 && typeof yes === "function")
            yes()
    }

    title: vtlcore.productName
    flags: Qt.Dialog
    color: ui.paneBgColor
    width: Math.max(320, Math.min(560, message.implicitWidth + 48))
    height: content.implicitHeight + 40
    minimumWidth: width
    minimumHeight: height

    // Its own frame: without a window manager nothing else outlines it.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: ui.borderColor
    }
    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 18
        Text {
            id: message
            Layout.fillWidth: true
            text: box.text
            // Texts may come from station data: never rendered as markup.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: ui.contentTextColor
            font.pixelSize: ui.fontSize
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: ui.paneControllerMargin
            Repeater {
                model: box.shown
                Button {
                    objectName: "messageBoxButton_" + modelData.name
                    text: modelData.label
                    implicitWidth: Math.max(ui.paneButtonWidth, implicitContentWidth + leftPadding + rightPadding)
                    onClicked: box.answer(modelData.value)
                }
            }
        }
    }
    Item {
        focus: true
        Keys.onEscapePressed: box.close()
    }
}
