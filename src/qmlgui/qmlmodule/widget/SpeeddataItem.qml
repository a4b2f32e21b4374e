import QtQuick
import QtQuick.Controls
import vantrel

// The speed data of a motion instruction, chosen from its task's list. The
// shown entry follows `speedId`; 0 (no common value) or an id not listed
// shows "Not Consistent". Callers write the user's pick back from
// `currentValue`.
Item {
    id: speeddataItem

    property alias title: caption.text
    property alias currentValue: list.currentValue
    property alias taskId: speedModel.taskId
    property alias currentIndex: list.currentIndex
    property int speedId: 0

    width: childrenRect.width
    height: childrenRect.height

    // The row of `speedId`, found again whenever the id or the rows change
    // (speed data added to or removed from the task rebuild the list): a
    // stale row would hand callers another speed to write back.
    function select() {
        list.currentIndex = speedId !== 0 ? speedModel.indexOf(speedId) : -1
    }

    onSpeedIdChanged: select()
    Component.onCompleted: select()

    Connections {
        target: speedModel
        function onModelReset() { speeddataItem.select() }
        function onTaskIdChanged() { speeddataItem.select() }
    }

    NormalText {
        id: caption
        anchors.top: parent.top
        anchors.left: parent.left
        text: qsTr("Speed")
    }

    ListBox {
        id: list
        objectName: "speedList"
        width: speeddataItem.width
        anchors.top: caption.bottom
        anchors.topMargin: 4
        model: SpeeddataModel { id: speedModel }
        textRole: "display"
        valueRole: "id"
        displayText: currentIndex === -1 ? qsTr("Not Consistent") : currentText
        onCountChanged: speeddataItem.select()
    }
}
