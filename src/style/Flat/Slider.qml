import QtQuick
import QtQuick.Templates as T

T.Slider {
    id: _slider

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)

    background: Rectangle {
        x: _slider.leftPadding
        y: _slider.topPadding + _slider.availableHeight / 2 - height / 2
        implicitWidth: 200
        implicitHeight: 2
        width: _slider.availableWidth
        height: implicitHeight
        color: "#383838"
    }

    handle: Rectangle {
        x: _slider.leftPadding + _slider.visualPosition * (_slider.availableWidth - width)
        y: _slider.topPadding + _slider.availableHeight / 2 - height / 2
        implicitWidth: 12
        implicitHeight: 12
        radius: 6
        color: "#D8D8D8"
    }
}
