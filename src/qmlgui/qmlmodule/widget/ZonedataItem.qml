import QtQuick
import QtQuick.Controls
import vantrel

// The zone data of a motion instruction, chosen from its task's list. The
// shown entry follows `zoneId`; 0 (no common value) or an id not listed
// shows "Not Consistent". Callers write the user's pick back from
// `currentValue`.
Item {
    id: zonedataItem

    property alias currentValue: list.currentValue
    property alias taskId: zoneModel.taskId
    property alias currentIndex: list.currentIndex
    property int zoneId: 0

    width: childrenRect.width
    height: childrenRect.height

    // The row of `zoneId`, found again whenever the id or the rows change:
    // a rebuilt list may hold the id in another row, and a stale row would
    // hand callers another zone to write back.
    function select() {
        list.currentIndex = zoneId !== 0 ? zoneModel.indexOf(zoneId) : -1
    }

    onZoneIdChanged: select()
    Component.onCompleted: select()

    Connections {
        target: zoneModel
        function onModelReset() { zonedataItem.select() }
        function onTaskIdChanged() { zonedataItem.select() }
    }

    NormalText {
        id: caption
        anchors.top: parent.top
        anchors.left: parent.left
        text: qsTr("Zone")
    }

    ListBox {
        id: list
        objectName: "zoneList"
        width: zonedataItem.width
        anchors.top: caption.bottom
        anchors.topMargin: 4
        model: ZonedataModel { id: zoneModel }
        textRole: "display"
        valueRole: "id"
        maxVisibleItems: 4
        displayText: currentIndex === -1 ? qsTr("Not Consistent") : currentText
        onCountChanged: zonedataItem.select()
    }
}
