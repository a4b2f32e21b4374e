import QtQuick
import QtQuick.Templates as T
import Flat

T.RadioButton {
    id: _radiobutton

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    // The indicator counts at the 14 px it is drawn at: its implicit size is
    // that of its 30 px source, which made every radio button 30 px tall.
    // Segmented switches drop the indicator.
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             (indicator ? indicator.height : 0) + topPadding + bottomPadding)
    spacing: 4
    padding: 0

    indicator: Image {
        width: 14
        height: 14
        sourceSize.width: 30
        sourceSize.height: 30
        source: _radiobutton.checked ? "qrc:/images/radio_checked.svg" : "qrc:/images/radio_unchecked.svg"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    contentItem: Text {
        text: _radiobutton.text
        color: _radiobutton.enabled ? Flat.textColor : Flat.disabledTextColor
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        leftPadding: _radiobutton.indicator.width + _radiobutton.spacing
        anchors.verticalCenter: parent.verticalCenter
    }
}
