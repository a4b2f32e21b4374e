import QtQuick
import QtQuick.Controls

// The "Focus" entry: turns the camera onto the object of the row.
MenuItem {
    text: qsTr("Focus")
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Focus on Selected Object ")
    onTriggered: stationDataModel.focusObject(model.id)
}
