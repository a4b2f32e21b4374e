import QtQuick
import QtQuick.Window as W
import QtQuick.Templates as T
import Flat

T.ApplicationWindow {
    id: _window

    readonly property int borderWidth: Flat.borderWidth

    color: "transparent"

    background: Rectangle {
        color: "transparent"

        Rectangle {
            anchors.fill: parent
            anchors.margins: _window.visibility === W.Window.FullScreen || _window.visibility === W.Window.Maximized
                             ? 0 : _window.borderWidth / 2
            color: Flat.paneColor
        }

        MouseArea {
            id: _mousearea
            anchors.fill: parent
            enabled: _window.visibility !== W.Window.Maximized
            hoverEnabled: enabled
            acceptedButtons: Qt.LeftButton

            function getEdges(mouseX, mouseY) {
                let edges = 0
                if (mouseX > 0 && mouseX < _window.borderWidth)
                    edges |= Qt.LeftEdge
                if (mouseX >= _window.width - _window.borderWidth)
                    edges |= Qt.RightEdge
                if (mouseY > 0 && mouseY < _window.borderWidth)
                    edges |= Qt.TopEdge
                if (mouseY >= _window.height - _window.borderWidth)
                    edges |= Qt.BottomEdge
                return edges
            }

            function getCursorShape(e) {
                const shapes = [Qt.ArrowCursor, Qt.SizeVerCursor, Qt.SizeHorCursor, Qt.SizeFDiagCursor,
                                Qt.SizeHorCursor, Qt.SizeBDiagCursor, Qt.ArrowCursor, Qt.ArrowCursor,
                                Qt.SizeVerCursor, Qt.ArrowCursor, Qt.SizeBDiagCursor, Qt.ArrowCursor,
                                Qt.SizeFDiagCursor]
                return e > 12 ? Qt.ArrowCursor : shapes[e]
            }

            function onMousePosChanged() {
                cursorShape = getCursorShape(getEdges(mouseX, mouseY))
            }

            onPositionChanged: onMousePosChanged()
            onPressed: function(mouse) {
                const edges = getEdges(mouse.x, mouse.y)
                const shape = getCursorShape(edges)
                if (shape >= Qt.SizeVerCursor && shape <= Qt.SizeFDiagCursor)
                    _window.startSystemResize(edges)
            }
        }
    }
}
