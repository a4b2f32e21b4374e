import QtQuick
import QtQuick.Templates as T
import "impl"

T.MenuItem {
    id: _menuitem

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: !visible ? 0
                    : Math.max(implicitBackgroundHeight + topInset + bottomInset,
                               implicitContentHeight + topPadding + bottomPadding,
                               implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 3
    spacing: 3

    indicator: Image {
        source: "qrc:/images/selected.svg"
        width: _menuitem.checked ? 12 : 0
        height: _menuitem.checked ? 12 : 0
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        anchors.left: _menuitem.left
        anchors.leftMargin: 6
        anchors.verticalCenter: _menuitem.verticalCenter
        visible: _menuitem.checked
    }

    arrow: Image {
        source: "qrc:/images/submenu_hovered.svg"
        width: 4
        height: 7
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        anchors.right: _menuitem.right
        anchors.rightMargin: 10
        anchors.verticalCenter: _menuitem.verticalCenter
        visible: _menuitem.subMenu !== null
    }

    contentItem: ControlText {
        text: _menuitem.text
        leftPadding: 20
        rightPadding: 10
        opacity: _menuitem.enabled ? 1.0 : 0.3
        horizontalAlignment: Text.AlignLeft
        anchors.verticalCenter: _menuitem.verticalCenter
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 20
        color: _menuitem.highlighted ? "#6B6B6B" : "transparent"
        opacity: _menuitem.enabled ? 1 : 0.3
    }
}
