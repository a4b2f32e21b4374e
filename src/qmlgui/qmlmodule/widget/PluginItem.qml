import QtQuick
import QtQuick.Controls
import vantrel

// One row of the plug-in list: the on/off box, the plug-in picture and its
// title. The row shows `active` and reports the user's click; it never
// changes `active` itself.
Item {
    id: item

    property string title: ""
    property bool active: false

    // The user clicked the box; `checked` is its new state.
    signal checkedChanged(bool checked)

    height: 50

    CheckBox {
        id: checkBox
        objectName: "pluginCheckBox"
        x: ui.paneLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        checked: item.active
        indicator.width: 16
        indicator.height: 16
        onClicked: item.checkedChanged(checked)
    }

    // A click may have left the box apart from `active`; the next change of
    // `active` sets it again.
    onActiveChanged: checkBox.checked = active

    Image {
        id: img
        objectName: "pluginImage"
        anchors.left: checkBox.right
        anchors.leftMargin: ui.paneLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        sourceSize: Qt.size(30, 30)
        source: "qrc:/images/plugin_item.svg"
    }

    NormalText {
        id: titleText
        objectName: "pluginTitle"
        anchors.left: img.right
        anchors.leftMargin: ui.paneLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        text: item.title
    }
}
