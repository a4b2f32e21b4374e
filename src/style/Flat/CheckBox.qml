import QtQuick
import QtQuick.Templates as T
import Flat

T.CheckBox {
    id: _checkbox

    property bool isChecked: checkState === Qt.Checked

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    // The indicator counts at the 14 px it is drawn at: its implicit size is
    // that of its 30 px source, which made every check box 30 px tall.
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             indicator.height + topPadding + bottomPadding)
    padding: 0
    spacing: 4

    indicator: Image {
        width: 14
        height: 14
        anchors.left: _checkbox.left
        anchors.verticalCenter: _checkbox.verticalCenter
        sourceSize.width: 30
        sourceSize.height: 30
        source: !_checkbox.checkable ? "qrc:/images/disable_check.svg"
              : _checkbox.checkState === Qt.Unchecked ? "qrc:/images/un_check.svg"
              : _checkbox.checkState === Qt.Checked ? "qrc:/images/check.svg"
              : "qrc:/images/partial_check.svg"
    }

    contentItem: Text {
        text: _checkbox.text
        color: _checkbox.enabled ? Flat.textColor : Flat.disabledTextColor
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        leftPadding: _checkbox.indicator.width + _checkbox.spacing
        wrapMode: Text.Wrap
    }
}
