import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import vantrel

// Marks a typed value that is not applied yet: three pulsing dots while the
// owner keeps `run` set, an "Apply" strip while the pointer rests on it.
// Only a click on the strip emits `clicked`; any other click goes on to the
// mouse areas beneath.
Button {
    id: dynamicButton

    property bool run: false
    property bool isHovered: false

    width: 20
    height: 20
    visible: enabled && run
    hoverEnabled: true

    onEnabledChanged: {
        if (!enabled) {
            run = false
            isHovered = false
        }
    }

    background: Rectangle {
        color: "transparent"
    }

    contentItem: Item {
        anchors.fill: parent

        Row {
            id: animationRow
            objectName: "animationRow"
            visible: dynamicButton.run && !dynamicButton.isHovered
            width: 20
            height: 3
            anchors.right: parent.right
            anchors.rightMargin: 3
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Repeater {
                model: 3

                Rectangle {
                    objectName: "dot" + index
                    width: 3
                    height: 3
                    radius: 1.5
                    color: "#0078d4"
                    opacity: 0

                    // The pause belongs to every cycle, so the dots drift
                    // against each other.
                    SequentialAnimation on opacity {
                        loops: Animation.Infinite
                        running: dynamicButton.run && !dynamicButton.isHovered
                        PauseAnimation { duration: index * 333 }
                        NumberAnimation { to: 1; duration: 500; easing.type: Easing.InOutQuad }
                        NumberAnimation { to: 0; duration: 500; easing.type: Easing.InOutQuad }
                    }
                }
            }
        }

        Rectangle {
            id: hoverButton
            objectName: "hoverButton"
            visible: dynamicButton.run && dynamicButton.isHovered
            // Anchored right, so it grows leftwards; it shrinks out of sight.
            width: dynamicButton.run && dynamicButton.isHovered ? parent.width : 0
            height: dynamicButton.height - 6
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#300088FF" }
                GradientStop { position: 1; color: "#30AAFFFF" }
            }

            Behavior on width {
                NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
            }

            MouseArea {
                id: hoverButtonMouseArea
                objectName: "hoverButtonMouseArea"
                anchors.fill: parent
                onClicked: dynamicButton.clicked()
            }

            NormalText {
                objectName: "applyText"
                anchors.centerIn: parent
                text: "Apply"
                color: "#D8D8D8"
                // Two pixels under the button's font; a font given in points
                // is converted at the screen's density first.
                font.pixelSize: Math.max(1, (dynamicButton.font.pixelSize > 0
                                             ? dynamicButton.font.pixelSize
                                             : Math.round(dynamicButton.font.pointSize * Screen.pixelDensity * 25.4 / 72)) - 2)
            }
        }
    }

    // Over the content, so it tracks the pointer across the whole button;
    // its clicks go on to the strip or to what lies beneath the button.
    MouseArea {
        id: hoverArea
        objectName: "hoverArea"
        anchors.fill: parent
        z: 1
        hoverEnabled: true
        propagateComposedEvents: true
        onEntered: dynamicButton.isHovered = true
        onExited: dynamicButton.isHovered = false
        // A prompt stopped under the pointer and started again gets no new
        // entry while the pointer stays (the window still counts it as
        // hovered); the pointer's next move over it is taken as one.
        onPositionChanged: if (!pressed) dynamicButton.isHovered = true
        onClicked: (mouse) => { mouse.accepted = false }
    }
}
