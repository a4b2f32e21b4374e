import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// One card of the design canvas: a child component (name, properties,
// inputs on the left, outputs on the right) or a controller (its signals).
Rectangle {
    id: card
    objectName: isController ? "controllerCard" : "componentCard"

    property int componentId: 0
    property bool isController: false
    property var design
    property var rules
    property bool placed: false
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property var inputs: isController ? controllerModel.inputSignals : componentModel.inputSignals
    readonly property var outputs: isController ? controllerModel.outputSignals : componentModel.outputSignals
    property var propertyRows: []
    readonly property string title: titleText.text
    readonly property int propertiesTop: rowHeight
    readonly property int signalsTop: propertiesTop + (propertyRows.length > 0 ? rowHeight * (propertyRows.length + 1) : 0)

    width: rules.cardWidth(Math.max(titleText.implicitWidth + 24, signalRow.implicitWidth))
    height: signalsTop + rowHeight * (Math.max(inputs.length, outputs.length) + 1) + 6
    color: "#2c3038"
    border.color: "#5a5f69"
    radius: 3

    SmartComponentModel {
        id: componentModel
        componentId: card.isController ? 0 : card.componentId
        onCardMoved: card.place()
        onPropertiesChanged: card.refreshProperties()
    }
    // The rows hold the values as they were read: each value change reads
    // them again, once for all the changes of one turn (a run makes many).
    Connections {
        target: card.isController ? null : editSmartComponentModel
        function onScPropertyValueChanged(propertyId, scId) {
            if (scId === card.componentId)
                Qt.callLater(card.refreshProperties)
        }
    }
    ControllerSystemModel {
        id: controllerModel
        controllerId: card.isController ? card.componentId : 0
        onCardMoved: card.place()
    }

    function positionModel() { return isController ? controllerModel : componentModel }
    function place() {
        const position = positionModel().cardPosition
        if (!position)
            return
        if (!position.exist) {
            const p = rules.newCardPosition(design.rightEdges(card))
            positionModel().setCardPosition(p.x, p.y)
            return
        }
        x = position.x
        y = position.y
        placed = true
        design.grow(card)
        design.repaint()
    }
    function refreshProperties() {
        const rows = []
        const list = componentModel.properties
        if (!isController && list)
            for (let i = 0; i < list.rowCount(); ++i)
                rows.push(list.getPropertyModel(i))
        propertyRows = rows
        design.repaint()
    }
    function signalName(id, edits) {
        return editSmartComponentModel.getSignalName(componentId, id)
    }
    function anchorOf(attributeId, isSource, isBinding) {
        let row = -1, top = 0
        if (isBinding) {
            row = propertyRows.findIndex(p => p.id === attributeId)
            top = propertiesTop + rowHeight
        } else {
            row = (isSource ? outputs : inputs).indexOf(attributeId)
            top = signalsTop + rowHeight
        }
        if (row < 0)
            return null
        return {"x": isSource ? x + width : x, "y": y + top + rowHeight * (row + 0.5), "bottom": y + height}
    }

    Component.onCompleted: {
        refreshProperties()
        design.registerCard(card)
        place()
    }
    Component.onDestruction: design.unregisterCard(card)
    onXChanged: design.repaint()
    onYChanged: design.repaint()
    onHeightChanged: design.repaint()

    Rectangle {
        id: titleBar
        objectName: "cardTitleBar"
        width: parent.width
        height: card.rowHeight
        color: card.isController ? "#3d4a5c" : "#44495a"
        radius: 3
        Label {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            font.bold: true
            textFormat: Text.PlainText
            text: card.isController ? controllerModel.name : componentModel.name
        }
        MouseArea {
            id: dragArea
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            drag.target: card
            drag.minimumX: rules.draggedPosition(0, 0).x
            drag.minimumY: rules.draggedPosition(0, 0).y
            drag.threshold: 0
            property point start
            onPressed: (mouse) => start = Qt.point(card.x, card.y)
            onReleased: (mouse) => {
                if (mouse.button === Qt.RightButton) {
                    if (!card.isController)
                        cardMenu.popup()
                    return
                }
                const dropped = rules.draggedPosition(Math.round(card.x), Math.round(card.y))
                if (!rules.droppedAsMove(start.x, start.y, dropped.x, dropped.y)) {
                    card.x = start.x
                    card.y = start.y
                    return
                }
                card.x = dropped.x
                card.y = dropped.y
                card.design.grow(card)
                vtl.invokeAction(card.isController ? "vtl.moveControllerSystem" : "vtl.moveChildComponent",
                                 [card.componentId, dropped.x, dropped.y])
            }
        }
    }

    Label {
        visible: card.propertyRows.length > 0
        y: card.propertiesTop
        x: 8
        height: card.rowHeight
        verticalAlignment: Text.AlignVCenter
        font.italic: true
        text: qsTr("Properties")
    }
    Repeater {
        model: card.propertyRows
        Label {
            required property var modelData
            required property int index
            objectName: "cardPropertyRow"
            x: 8
            y: card.propertiesTop + card.rowHeight * (index + 1)
            width: card.width - 16
            height: card.rowHeight
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: modelData.name + " (" + modelData.displayValue + ")"
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (card.design.pendingComponent === 0 || !card.design.pendingIsBinding) {
                        const a = card.anchorOf(modelData.id, true, true)
                        card.design.startWire(card.componentId, modelData.id, true, Qt.point(a.x, a.y))
                    } else {
                        card.design.endWire(card.componentId, modelData.id, true)
                    }
                }
            }
        }
    }
    Label {
        y: card.signalsTop
        x: 8
        height: card.rowHeight
        verticalAlignment: Text.AlignVCenter
        font.italic: true
        text: qsTr("Signals")
    }
    Row {
        id: signalRow
        y: card.signalsTop + card.rowHeight
        width: card.width
        Column {
            width: card.width / 2
            Repeater {
                model: card.inputs
                Label {
                    required property var modelData
                    objectName: "cardInputRow"
                    width: card.width / 2
                    height: card.rowHeight
                    leftPadding: 26
                    SignalValueMark { x: 8; componentId: card.componentId; signalId: modelData }
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: card.signalName(modelData, card.design.signalEdits)
                    MouseArea {
                        anchors.fill: parent
                        onClicked: card.design.endWire(card.componentId, modelData, false)
                    }
                }
            }
        }
        Column {
            width: card.width / 2
            Repeater {
                model: card.outputs
                Label {
                    required property var modelData
                    objectName: "cardOutputRow"
                    width: card.width / 2
                    height: card.rowHeight
                    rightPadding: 26
                    SignalValueMark { x: parent.width - 22; componentId: card.componentId; signalId: modelData }
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: card.signalName(modelData, card.design.signalEdits)
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            const a = card.anchorOf(modelData, true, false)
                            card.design.startWire(card.componentId, modelData, false, Qt.point(a.x, a.y))
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: cardMenu
        MenuItem {
            text: qsTr("Edit Properties")
            onTriggered: actionDialog.openPane("qrc:/smart/EditPropertyPane.qml", [card.componentId],
                                               {"componentId": card.componentId, "componentName": componentModel.name})
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: vtl.deleteObject(card.componentId)
        }
    }
}
