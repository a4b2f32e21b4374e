import QtQuick
import QtQuick.Controls
import QtQuick.Shapes

// Marks a point for a moment: `click(ptx, pty)` centres the popup on the
// point and widens a ring from its centre for 350 ms. The popup stays open
// afterwards; its host closes it.
Popup {
    id: wave

    property double waveOffset: 0.0
    property color waveColor: "red"

    // The ring reached its final size.
    signal animationFinished()

    implicitWidth: 50
    implicitHeight: 50
    // The ring is laid out on the popup's whole square; a padding would move
    // it off the marked point.
    padding: 0

    background: Rectangle {
        opacity: 0.0
    }

    contentItem: Shape {
        id: ring
        objectName: "waveRing"

        ShapePath {
            strokeColor: "transparent"
            startX: 0
            startY: wave.height / 2

            PathArc {
                x: wave.width
                y: wave.height / 2
                radiusX: wave.height / 2
                radiusY: wave.height / 2
            }
            PathArc {
                x: 0
                y: wave.height / 2
                radiusX: wave.height / 2
                radiusY: wave.height / 2
            }

            fillGradient: RadialGradient {
                centerX: wave.height / 2
                centerY: wave.height / 2
                centerRadius: wave.height / 2
                focalX: centerX
                focalY: centerY

                GradientStop { position: wave.waveOffset - 0.1; color: "transparent" }
                GradientStop { position: wave.waveOffset + 0.09; color: wave.waveColor }
                GradientStop { position: wave.waveOffset + 0.11; color: "transparent" }
            }
        }
    }

    PropertyAnimation {
        id: animation
        target: wave
        property: "waveOffset"
        from: 0.1
        to: 0.4
        duration: 350
        onStarted: wave.visible = true
        // Only a run to the end; a stop by the next click does not count.
        onFinished: wave.animationFinished()
    }

    function click(ptx, pty) {
        animation.stop()
        wave.x = ptx - wave.width / 2
        wave.y = pty - wave.height / 2
        animation.start()
    }
}
