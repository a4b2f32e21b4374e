import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// Jog the robot by steps along or about the handle's own axes and record
// where it stands as a new move before or after the current instruction or
// at the end of the path. Opened with [operation or instruction id].
Rectangle {
    id: pane
    objectName: "teachInstructionPane"
    color: ui.paneBgColor

    readonly property alias model: teachModel
    readonly property int labelWidth: 110
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property bool translating: teachModel.axis <= 2

    implicitWidth: 560
    width: 560
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    TeachInstructionModel { id: teachModel }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        NormalText {
            objectName: "teachError"
            width: content.width
            visible: text.length > 0
            color: "#ff6b6b"
            wrapMode: Text.Wrap
            text: teachModel.errorText
        }

        Row {
            spacing: 4
            PushButton {
                objectName: "teachFirstInst"
                width: 36
                text: "|<"
                onClicked: teachModel.instNavModel.navigateToFirstInst()
            }
            PushButton {
                objectName: "teachPreviousInst"
                width: 36
                text: "<"
                onClicked: teachModel.instNavModel.navigateToPreviousInst()
            }
            EditPaneText {
                objectName: "teachInstName"
                width: content.width - 4 * 36 - 16
                height: pane.rowHeight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: teachModel.isPathEmpty ? qsTr("Empty path") : teachModel.instNavModel.instName
            }
            PushButton {
                objectName: "teachNextInst"
                width: 36
                text: ">"
                onClicked: teachModel.instNavModel.navigateToNextInst()
            }
            PushButton {
                objectName: "teachLastInst"
                width: 36
                text: ">|"
                onClicked: teachModel.instNavModel.navigateToLastInst()
            }
        }

        // Jogging by steps.
        Column {
            width: content.width
            spacing: ui.paneUnderControlMargin
            enabled: teachModel.transformEnabled

            NormalText { text: qsTr("Translate") }
            Row {
                spacing: 4
                Repeater {
                    model: ["X", "Y", "Z", "RX", "RY", "RZ"]
                    delegate: PushButton {
                        required property string modelData
                        required property int index
                        objectName: "teachAxis" + modelData
                        width: 48
                        text: modelData
                        buttonColor: teachModel.axis === index ? "#2f6fb0" : "#535353"
                        onClicked: teachModel.axis = index
                    }
                }
            }
            Row {
                spacing: 4
                Label { text: pane.translating ? qsTr("Step (mm)") : qsTr("Step (deg)") }
                TTextInput {
                    id: stepInput
                    objectName: "teachStep"
                    width: 90
                    height: pane.rowHeight
                    text: String(pane.translating ? teachModel.translationStep : teachModel.rotationStep)
                    onAccepted: function(typed) {
                        const value = Number(typed)
                        if (isNaN(value) || value <= 0)
                            return
                        if (pane.translating)
                            teachModel.translationStep = value
                        else
                            teachModel.rotationStep = value
                    }
                }
                PushButton {
                    objectName: "teachBackward"
                    width: 48
                    text: "-"
                    onClicked: pane.translating ? teachModel.translateBackward() : teachModel.rotateBackward()
                }
                PushButton {
                    objectName: "teachForward"
                    width: 48
                    text: "+"
                    onClicked: pane.translating ? teachModel.translateForward() : teachModel.rotateForward()
                }
                EditPaneText {
                    objectName: "teachValue"
                    width: 110
                    height: pane.rowHeight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    text: (pane.translating ? teachModel.translationValue.toFixed(2) + " mm"
                                            : teachModel.rotationValue.toFixed(2) + " deg")
                }
            }
        }

        // What a taught move takes.
        Row {
            spacing: 4
            Label { text: qsTr("Motion Type") }
            ListBox {
                id: typeList
                objectName: "teachMotionType"
                width: content.width - pane.labelWidth - 4
                textRole: "text"
                valueRole: "value"
                model: ListModel {
                    ListElement { text: "MoveL"; value: 32 }
                    ListElement { text: "MoveJ"; value: 34 }
                    ListElement { text: "MoveAbsJ"; value: 35 }
                    ListElement { text: "MoveC"; value: 33 }
                }
                currentIndex: count > 0 ? indexOfValue(Number(teachModel.instructionType)) : -1
                onActivated: teachModel.instructionType = currentValue
            }
        }
        Row {
            spacing: ui.paneUnderControlMargin
            ZonedataItem {
                id: zoneItem
                objectName: "teachZone"
                width: (content.width - ui.paneUnderControlMargin) / 2
                taskId: teachModel.taskId
                zoneId: teachModel.zoneId
                onCurrentValueChanged: if (currentIndex >= 0 && currentValue) teachModel.zoneId = currentValue
            }
            SpeeddataItem {
                id: speedItem
                objectName: "teachSpeed"
                width: (content.width - ui.paneUnderControlMargin) / 2
                taskId: teachModel.taskId
                speedId: teachModel.speedId
                onCurrentValueChanged: if (currentIndex >= 0 && currentValue) teachModel.speedId = currentValue
            }
        }
        Row {
            spacing: ui.paneUnderControlMargin
            Column {
                width: (content.width - ui.paneUnderControlMargin) / 2
                NormalText { text: qsTr("Tooldata") }
                ListBox {
                    objectName: "teachToolList"
                    width: parent.width
                    model: TooldataListModel { taskId: teachModel.taskId }
                    textRole: "display"
                    valueRole: "id"
                    maxVisibleItems: 4
                    currentIndex: indexOfValue(teachModel.tooldataId)
                    onActivated: teachModel.tooldataId = currentValue
                }
            }
            Column {
                width: (content.width - ui.paneUnderControlMargin) / 2
                NormalText { text: qsTr("Wobjdata") }
                ListBox {
                    objectName: "teachWobjList"
                    width: parent.width
                    model: WobjsModel { taskId: teachModel.taskId }
                    textRole: "display"
                    valueRole: "id"
                    maxVisibleItems: 4
                    currentIndex: indexOfValue(teachModel.wobjId)
                    onActivated: teachModel.wobjId = currentValue
                }
            }
        }

        PushButton {
            objectName: "switchHandle"
            anchors.right: parent.right
            text: qsTr("Switch Handle")
            visible: teachModel.switchHandleEnabled
            onClicked: teachModel.switchHandle()
        }
        Row {
            id: teachRow
            readonly property int buttonWidth: (content.width - 2 * spacing) / 3
            spacing: 4
            PushButton {
                objectName: "teachBefore"
                width: teachRow.buttonWidth
                text: qsTr("Teach before instruction")
                enabled: teachModel.teachEnabled
                onClicked: teachModel.teachBefore()
            }
            PushButton {
                objectName: "teachAfter"
                width: teachRow.buttonWidth
                text: qsTr("Teach after instruction")
                enabled: teachModel.teachEnabled
                onClicked: teachModel.teachAfter()
            }
            PushButton {
                objectName: "teachAtLast"
                width: teachRow.buttonWidth
                text: qsTr("Teach at last")
                enabled: teachModel.teachAtLastEnabled
                onClicked: teachModel.teachAtLast()
            }
        }
    }
}
