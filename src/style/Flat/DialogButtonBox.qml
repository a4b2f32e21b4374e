import QtQuick
import QtQuick.Templates as T

T.DialogButtonBox {
    id: _dialogbuttonbox

    implicitWidth: count * (60 + spacing) - 16
    implicitHeight: 25
    spacing: 16
    alignment: Qt.AlignRight

    // The box aligns its content by the buttons' implicit widths, so they
    // carry the fixed size too.
    delegate: Button {
        width: 60
        height: 25
        implicitWidth: 60
        implicitHeight: 25
    }

    contentItem: Row {
        spacing: _dialogbuttonbox.spacing

        Repeater {
            model: _dialogbuttonbox.contentModel
        }
    }
}
