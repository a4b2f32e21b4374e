import QtQuick
import QtQuick.Controls
import vantrel

// The kind of a motion instruction, chosen from the motion types (or those
// in `allowedMotionTypes`). The shown entry follows `motionType`; a type not
// offered shows "Not Consistent". Callers write the user's pick back from
// `currentValue`.
Item {
    id: motionTypeItem

    property alias title: caption.text
    property alias currentValue: list.currentValue
    property alias currentIndex: list.currentIndex
    // The list's current value cannot be written: the type to show is a
    // property of its own, selected whenever it or the rows change.
    property var motionType
    property alias allowedMotionTypes: typesModel.allowedMotionTypes

    width: childrenRect.width
    height: childrenRect.height

    // The row offering `type`, read from the model itself so that it is right
    // while the list is still catching up with a change of rows.
    function rowOf(type) {
        for (let row = 0; row < typesModel.rowCount(); ++row) {
            if (typesModel.data(typesModel.index(row, 0), 257) == type)
                return row
        }
        return -1
    }

    // Until a type is given the list keeps its own choice.
    function select() {
        if (motionType !== undefined)
            list.currentIndex = rowOf(motionType)
    }

    onMotionTypeChanged: select()
    Component.onCompleted: select()

    Connections {
        target: typesModel
        function onModelReset() { motionTypeItem.select() }
        function onRowsInserted() { motionTypeItem.select() }
        function onRowsRemoved() { motionTypeItem.select() }
        function onLayoutChanged() { motionTypeItem.select() }
    }

    NormalText {
        id: caption
        anchors.top: parent.top
        anchors.left: parent.left
        text: qsTr("Motion Type")
    }

    ListBox {
        id: list
        objectName: "motionTypeList"
        width: motionTypeItem.width
        anchors.top: caption.bottom
        anchors.topMargin: 4
        model: MotionTypesModel { id: typesModel }
        textRole: "display"
        valueRole: "type"
        displayText: currentIndex === -1 ? qsTr("Not Consistent") : currentText
        onCountChanged: motionTypeItem.select()
    }
}
