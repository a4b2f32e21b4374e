import QtQuick
import QtQuick.Controls

// A toggle for one digital signal record (`sgData`: signalId, value,
// autoReset, name). A click hands the opposite value to `handleSignal`;
// a latching button then shows that value at once and follows the record
// again from the record's next value change: a button that stopped
// following would keep showing a state the signal has left (a set the
// controller refused, a reset by the station's logic).
Button {
    id: signalButton

    property var sgData: ({})
    property int componentId: 0
    property var handleSignal: function(newValue) {}
    property int signalId: record.field("signalId", 0)
    property int value: record.value
    property bool autoReset: record.field("autoReset", false)
    property bool textCenter: false

    text: record.field("name", "")
    objectName: text + "_" + value
    hoverEnabled: true
    height: ui.paneSingleLineControlHeight
    padding: 0

    QtObject {
        id: record

        readonly property bool present: signalButton.sgData !== null && signalButton.sgData !== undefined
        readonly property int value: field("value", 0)
        // Set from a latching click until the record's value moves again.
        property bool latched: false

        function field(name, fallback) {
            if (!present)
                return fallback
            const v = signalButton.sgData[name]
            return v === undefined || v === null ? fallback : v
        }

        function follow() {
            latched = false
            signalButton.value = Qt.binding(function() { return record.value })
        }
    }

    // Only an object with a value notifier can be followed; a plain record cannot.
    Connections {
        target: record.present && typeof signalButton.sgData === "object"
                && typeof signalButton.sgData.valueChanged === "function" ? signalButton.sgData : null
        ignoreUnknownSignals: true
        function onValueChanged() {
            if (record.latched)
                record.follow()
        }
    }

    onSgDataChanged: if (record.latched) record.follow()

    onClicked: {
        const newValue = value === 0 ? 1 : 0
        handleSignal(newValue)
        if (!autoReset) {
            value = newValue
            record.latched = true
        }
    }

    contentItem: Rectangle {
        color: "transparent"

        Image {
            id: picture
            objectName: "picture"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: !signalButton.autoReset
            width: visible ? 14 : 0
            height: 14
            source: signalButton.value === 0 ? "qrc:/images/signal_0.svg" : "qrc:/images/signal_1.svg"
            sourceSize.width: picture.width
            sourceSize.height: picture.height
        }

        Text {
            id: caption
            objectName: "caption"
            x: signalButton.textCenter ? (parent.width - width) / 2 : picture.x + picture.width + 10
            anchors.verticalCenter: parent.verticalCenter
            height: font.pixelSize
            text: signalButton.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: signalButton.enabled ? ui.contentTextColor : ui.disabledTextColor
        }
    }

    background: Rectangle {
        radius: 4
        border.width: 1
        border.color: signalButton.enabled ? "#747474" : "#676767"
        color: signalButton.pressed ? "#6F6F6F" : "transparent"
    }
}
