import QtQuick
import QtQuick.Controls
import plugin.graphics
import vantrel

// The collision sets (switch and name, edited in place) beside the messages
// of the run. Adding, changing and removing sets waits for a run to end.
Rectangle {
    id: pane
    objectName: "collisionViewerPane"
    color: ui.paneBgColor

    property int currentRow: -1
    property bool emphasized: false
    readonly property bool idle: typeof simulationControlModel === "undefined"
                                 || simulationControlModel.motionStatus === 0 || simulationControlModel.motionStatus === 3
    // Raised on every change of the set table, so the cells read it again.
    property int revision: 0

    Connections {
        target: collisionSets
        function onDataChanged() { pane.revision++ }
        function onRowsInserted() { pane.revision++ }
        function onRowsRemoved() { pane.revision++ }
        function onLayoutChanged() { pane.revision++ }
        // A closed station's sets are gone, and the row chosen among them.
        function onModelReset() {
            pane.currentRow = -1
            pane.revision++
        }
    }
    readonly property string busyWhy: qsTr("Stop the simulation first")
    // The sets belong to a station: without one there is nothing to add them to.
    readonly property bool stationOpen: typeof vtlstation !== "undefined" && !!vtlstation && vtlstation.stationOpen

    function openEditor(row) {
        var component = Qt.createComponent("qrc:/graphics/CollisionSetEditor.qml")
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return
        }
        var editor = component.createObject(pane, {"row": row})
        editor.open()
    }

    Row {
        id: tools
        objectName: "collisionTools"
        height: 30
        spacing: 4
        leftPadding: 4
        Button {
            objectName: "createCollisionSet"
            text: qsTr("Create")
            enabled: pane.idle && pane.stationOpen
            ToolTip.visible: hovered
            ToolTip.text: enabled ? qsTr("Create collision set")
                                  : !pane.stationOpen ? qsTr("Open or create a station first") : pane.busyWhy
            onClicked: pane.openEditor(-1)
        }
        Button {
            objectName: "deleteCollisionSet"
            text: qsTr("Delete")
            enabled: pane.idle
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Delete collision set")
            onClicked: {
                if (pane.currentRow < 0)
                    return
                vtl.invokeAction("removeCollisionSet", [pane.currentRow])
                pane.currentRow = -1
            }
        }
        Button {
            objectName: "modifyCollisionSet"
            text: qsTr("Modify")
            enabled: pane.idle
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Modify collision set")
            onClicked: {
                if (pane.currentRow >= 0)
                    pane.openEditor(pane.currentRow)
            }
        }
        Button {
            objectName: "emphasizeCollisionSet"
            text: qsTr("Emphasize")
            checkable: true
            checked: pane.emphasized
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Emphasize model in collision set")
            onClicked: {
                pane.emphasized = checked
                if (pane.currentRow < 0)
                    return
                if (checked)
                    collisionSets.emphasizeCollisionSet(pane.currentRow)
                else
                    collisionSets.cancelEmphasizeCollisionSet(pane.currentRow)
            }
        }
        Button {
            objectName: "collisionOnOff"
            text: collisionSets.isCollisionActive ? qsTr("Collision on") : qsTr("Collision off")
            checkable: true
            checked: collisionSets.isCollisionActive
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Collision on/off")
            onClicked: collisionSets.isCollisionActive = checked
        }
        Button {
            objectName: "collisionOptions"
            text: qsTr("Options")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Collision options")
            onClicked: {
                var component = Qt.createComponent("qrc:/graphics/CollisionOptions.qml")
                if (component.status === Component.Ready)
                    component.createObject(pane).open()
                else
                    console.warn(component.errorString())
            }
        }
        Button {
            objectName: "clearCollisionMessages"
            text: qsTr("Clear")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Clear collision messages")
            onClicked: messages.clear()
        }
    }

    Item {
        id: tables
        anchors.top: tools.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Column {
            id: setsColumn
            width: parent.width / 2
            height: parent.height
            Row {
                height: ui.tableRowHeight
                NormalText { width: 30; text: "" }
                NormalText { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Collision Set Name") }
            }
            ListView {
                id: setList
                objectName: "collisionSetTable"
                width: parent.width
                height: parent.height - ui.tableRowHeight
                clip: true
                model: collisionSets
                delegate: Rectangle {
                    id: setRow
                    required property int index
                    objectName: "collisionSet_" + index
                    width: setList.width
                    height: ui.tableRowHeight
                    color: pane.currentRow === index ? ui.paneTextSelectedColor : ui.tableViewBgColor
                    Row {
                        anchors.fill: parent
                        CheckBox {
                            objectName: "collisionSetActive_" + setRow.index
                            width: 30
                            height: parent.height
                            checked: pane.revision >= 0 && collisionSets.data(collisionSets.index(setRow.index, 0), 0) === true
                            onClicked: {
                                pane.currentRow = setRow.index
                                collisionSets.setData(collisionSets.index(setRow.index, 0), checked, 2)
                            }
                        }
                        TextField {
                            objectName: "collisionSetName_" + setRow.index
                            width: setRow.width - 30
                            height: parent.height
                            text: pane.revision >= 0 ? (collisionSets.data(collisionSets.index(setRow.index, 1), 0) || "") : ""
                            onActiveFocusChanged: if (activeFocus) pane.currentRow = setRow.index
                            onEditingFinished: collisionSets.setData(collisionSets.index(setRow.index, 1), text, 2)
                        }
                    }
                }
            }
        }

        Column {
            anchors.left: setsColumn.right
            width: parent.width / 2
            height: parent.height
            Row {
                height: ui.tableRowHeight
                NormalText { width: parent.parent.width / 2; leftPadding: 4; text: qsTr("Part Collide") }
                NormalText { text: qsTr("With Part") }
            }
            ListView {
                id: messageList
                objectName: "collisionMessages"
                width: parent.width
                height: parent.height - ui.tableRowHeight
                clip: true
                model: CollisionMessageModel { id: messages }
                delegate: Row {
                    required property int index
                    required property string display
                    width: messageList.width
                    height: ui.tableRowHeight
                    NormalText {
                        width: messageList.width / 2
                        leftPadding: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: display
                        textFormat: Text.PlainText
                    }
                    NormalText {
                        anchors.verticalCenter: parent.verticalCenter
                        // Empty for a row the model has just let go of,
                        // while its delegate is still being taken down.
                        text: messages.data(messages.index(index, 1), 0) ?? ""
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
