import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// The component as a diagram: one card per child component, the component's
// own inputs on the left and outputs on the right, signal connections in
// orange and bindings in blue. Cards are placed, dragged and wired here; the
// geometry rules come from DesignCanvasRules.
Item {
    id: tab
    objectName: "designPane"
    property var model
    readonly property int componentId: model ? model.componentId : 0
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property color signalColor: "#EF7E18"
    readonly property color bindingColor: "#0D8DDF"

    // Cards by component id, for the wires.
    property var cards: ({})
    // The pending end of a connection or binding being drawn.
    property int pendingComponent: 0
    property int pendingAttribute: 0
    property bool pendingIsBinding: false
    property point pendingPoint
    property point mousePoint
    // The wire under the mouse and the one last clicked, as indexes into the
    // drawn wires; -1 for none.
    property int hoveredWire: -1
    property int selectedWire: -1
    // Bumped when any signal is edited, so the names shown are read again.
    property int signalEdits: 0
    property int canvasWidth: 1500
    property int canvasHeight: 1500

    DesignCanvasRules { id: canvasRules }

    function registerCard(card) { cards[card.componentId] = card; repaint() }
    function unregisterCard(card) { if (cards[card.componentId] === card) delete cards[card.componentId]; repaint() }
    function repaint() { wires.requestPaint() }
    function rightEdges(except) {
        const edges = []
        for (const id in cards)
            if (cards[id] !== except && cards[id].placed)
                edges.push(cards[id].x + cards[id].width)
        return edges
    }
    function grow(card) {
        canvasWidth = Math.max(canvasWidth, canvasRules.canvasExtent(card.x + card.width))
        canvasHeight = Math.max(canvasHeight, canvasRules.canvasExtent(card.y + card.height))
    }
    function cancel() { pendingComponent = 0; pendingAttribute = 0; repaint() }
    function wireAt(x, y) {
        const drawn = wires.drawn
        for (let i = drawn.length - 1; i >= 0; --i)
            if (canvasRules.touchesWire(drawn[i].points, x, y))
                return i
        return -1
    }
    function nameOf(id) {
        if (id === tab.componentId)
            return tab.model.name
        return cards[id] ? cards[id].title : ""
    }
    // "source.signal -> target.signal" for the wire's menu.
    function wireTitle(wire) {
        const attribute = (id, attributeId) => wire.binding ? editSmartComponentModel.getPropertyName(id, attributeId)
                                                            : editSmartComponentModel.getSignalName(id, attributeId)
        return nameOf(wire.src) + "." + attribute(wire.src, wire.srcAttribute) + " -> "
               + nameOf(wire.dst) + "." + attribute(wire.dst, wire.dstAttribute)
    }
    function startWire(componentId, attributeId, isBinding, point) {
        pendingComponent = componentId
        pendingAttribute = attributeId
        pendingIsBinding = isBinding
        pendingPoint = point
        mousePoint = point
        repaint()
    }
    function endWire(componentId, attributeId, isBinding) {
        if (pendingComponent === 0 || isBinding !== pendingIsBinding)
            return cancel()
        if (isBinding)
            tab.model.createBinding(pendingComponent, pendingAttribute, componentId, attributeId)
        else
            tab.model.createConnection(pendingComponent, pendingAttribute, componentId, attributeId)
        cancel()
    }
    // Where a wire attaches: the right edge of a source row, the left edge of
    // a target row; the component's own signals attach to the inner edge of
    // their column.
    function anchorOf(componentId, attributeId, isSource, isBinding) {
        if (componentId === tab.componentId) {
            if (isBinding)
                return propertyColumn.anchorOf(attributeId, isSource)
            return isSource ? inputColumn.anchorOf(attributeId, true) : outputColumn.anchorOf(attributeId, false)
        }
        const card = cards[componentId]
        return card ? card.anchorOf(attributeId, isSource, isBinding) : null
    }

    Connections {
        target: editSmartComponentModel
        function onComponentSignalModified(signalId, scId) { tab.signalEdits++ }
    }
    Connections {
        target: tab.model
        function onSignalConnectionsChanged() { tab.repaint() }
        function onPropertyConnectionsChanged() { tab.repaint() }
    }

    Flickable {
        id: view
        objectName: "designView"
        anchors.fill: parent
        anchors.leftMargin: 130
        anchors.rightMargin: 130
        clip: true
        contentWidth: tab.canvasWidth
        contentHeight: tab.canvasHeight
        boundsBehavior: Flickable.StopAtBounds
        // The side columns stay put while the canvas scrolls: their wire ends move.
        onContentXChanged: tab.repaint()
        onContentYChanged: tab.repaint()
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}

        Item {
            id: canvas
            objectName: "designCanvas"
            width: tab.canvasWidth
            height: tab.canvasHeight

            MouseArea {
                objectName: "canvasMouseArea"
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: (mouse) => {
                    const hit = tab.pendingComponent === 0 ? tab.wireAt(mouse.x, mouse.y) : -1
                    tab.cancel()
                    tab.selectedWire = hit
                    tab.repaint()
                    if (hit >= 0 && mouse.button === Qt.RightButton) {
                        wireMenu.wire = wires.drawn[hit]
                        wireMenu.popup()
                    }
                }
                onPositionChanged: (mouse) => {
                    tab.mousePoint = Qt.point(mouse.x, mouse.y)
                    const hovered = tab.wireAt(mouse.x, mouse.y)
                    if (tab.pendingComponent !== 0 || hovered !== tab.hoveredWire) {
                        tab.hoveredWire = hovered
                        tab.repaint()
                    }
                }
            }

            Repeater {
                model: tab.model ? tab.model.childComponents : null
                delegate: DesignCard {
                    required property var model
                    componentId: model.id
                    design: tab
                    rules: canvasRules
                }
            }
            Repeater {
                model: tab.model ? tab.model.childControllers : []
                delegate: DesignCard {
                    required property var modelData
                    componentId: modelData
                    isController: true
                    design: tab
                    rules: canvasRules
                }
            }

            Canvas {
                id: wires
                objectName: "wireCanvas"
                anchors.fill: parent
                property var drawn: []
                function route(from, to, lowerBottom) {
                    return canvasRules.wirePoints(from.x, from.y, to.x, to.y, lowerBottom)
                }
                function draw(ctx, points, color, width) {
                    ctx.strokeStyle = color
                    ctx.lineWidth = width
                    ctx.beginPath()
                    ctx.moveTo(points[0].x, points[0].y)
                    for (let i = 1; i < points.length; ++i)
                        ctx.lineTo(points[i].x, points[i].y)
                    ctx.stroke()
                    const end = points[points.length - 1]
                    ctx.fillStyle = color
                    ctx.beginPath()
                    ctx.moveTo(end.x, end.y)
                    ctx.lineTo(end.x - 8, end.y - 4)
                    ctx.lineTo(end.x - 8, end.y + 4)
                    ctx.closePath()
                    ctx.fill()
                }
                function wire(ctx, data, isBinding, color) {
                    const from = tab.anchorOf(data.srcComponentId, data.srcAttributeId, true, isBinding)
                    const to = tab.anchorOf(data.dstComponentId, data.dstAttributeId, false, isBinding)
                    if (!from || !to)
                        return
                    const points = route(from, to, Math.max(from.bottom, to.bottom))
                    // Hovered or selected wires show white; selected ones wider.
                    const index = drawn.length
                    const lit = index === tab.hoveredWire || index === tab.selectedWire
                    draw(ctx, points, lit ? "white" : color, index === tab.selectedWire ? 3 : 2)
                    drawn.push({"id": data.id, "binding": isBinding, "color": String(color), "points": points,
                                "src": data.srcComponentId, "srcAttribute": data.srcAttributeId,
                                "dst": data.dstComponentId, "dstAttribute": data.dstAttributeId})
                }
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    drawn = []
                    if (!tab.model)
                        return
                    const connections = tab.model.signalConnections
                    for (let i = 0; i < connections.length; ++i)
                        wire(ctx, connections[i], false, tab.signalColor)
                    const bindings = tab.model.propertyConnections
                    for (let i = 0; i < bindings.length; ++i)
                        wire(ctx, bindings[i], true, tab.bindingColor)
                    if (tab.pendingComponent !== 0) {
                        ctx.strokeStyle = "white"
                        ctx.lineWidth = 1
                        ctx.beginPath()
                        ctx.moveTo(tab.pendingPoint.x, tab.pendingPoint.y)
                        ctx.lineTo(tab.mousePoint.x, tab.mousePoint.y)
                        ctx.stroke()
                    }
                }
            }
        }
    }

    Menu {
        id: wireMenu
        objectName: "wireMenu"
        property var wire: null
        // Wide enough for the title, which names both ends.
        width: Math.max(200, titleMetrics.advanceWidth + 48)
        TextMetrics {
            id: titleMetrics
            text: wireMenu.wire ? tab.wireTitle(wireMenu.wire) : ""
        }
        MenuItem {
            objectName: "wireMenuTitle"
            enabled: false
            text: wireMenu.wire ? tab.wireTitle(wireMenu.wire) : ""
        }
        MenuSeparator {}
        MenuItem {
            text: qsTr("Property")
            onTriggered: actionDialog.openPane(wireMenu.wire.binding ? "qrc:/smart/CreateBindingPane.qml"
                                                                     : "qrc:/smart/CreateConnectionPane.qml",
                                               [tab.componentId, wireMenu.wire.id])
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: {
                vtl.invokeAction(wireMenu.wire.binding ? "vtl.deletePropertyBinding" : "vtl.deleteSignalConnection",
                                 [tab.componentId, wireMenu.wire.id])
                tab.selectedWire = -1
                tab.hoveredWire = -1
            }
        }
    }

    // The component's own inputs, outputs and properties: columns at the
    // canvas's sides, mapped into canvas coordinates for the wires.
    component SideColumn: Rectangle {
        id: column
        property string title
        property var ids: []
        property bool isOutput: false
        property bool isProperty: false
        property var names: []
        color: "#30343c"
        width: 120
        height: tab.rowHeight * (ids.length + 1)
        function anchorOf(id, isSource) {
            const row = ids.indexOf(id)
            if (row < 0)
                return null
            const p = mapToItem(canvas, isOutput ? 0 : width, tab.rowHeight * (row + 1.5))
            return {"x": p.x, "y": p.y, "bottom": p.y}
        }
        Label {
            width: parent.width
            height: tab.rowHeight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.bold: true
            text: column.title
            ToolButton {
                objectName: column.objectName + "AddButton"
                anchors.right: parent.right
                height: parent.height
                width: height
                contentItem: Label {
                    text: "+"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    if (column.isProperty)
                        actionDialog.openPane("qrc:/smart/AddPropertyPane.qml", [tab.componentId])
                    else
                        actionDialog.openPane("qrc:/smart/AddSignalPane.qml", [tab.componentId, column.isOutput])
                }
            }
        }
        TMenu {
            id: columnMenu
            property int rowId: 0
            MenuItem {
                text: qsTr("Modify")
                onTriggered: {
                    if (column.isProperty)
                        actionDialog.openPane("qrc:/smart/AddPropertyPane.qml", [tab.componentId, columnMenu.rowId])
                    else
                        actionDialog.openPane("qrc:/smart/EditSignalPane.qml", [tab.componentId, columnMenu.rowId])
                }
            }
            MenuItem {
                text: qsTr("Delete")
                onTriggered: vtl.invokeAction(column.isProperty ? "vtl.deleteComponentProperty" : "vtl.deleteComponentSignal",
                                              [columnMenu.rowId, tab.componentId])
            }
        }
        Repeater {
            model: column.ids
            Label {
                required property var modelData
                required property int index
                y: tab.rowHeight * (index + 1)
                width: column.width
                height: tab.rowHeight
                leftPadding: 6
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: column.names[index] || ""
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (mouse) => {
                        if (mouse.button === Qt.RightButton) {
                            columnMenu.rowId = modelData
                            columnMenu.popup()
                            return
                        }
                        const a = column.anchorOf(modelData, !column.isOutput)
                        if (column.isProperty) {
                            if (tab.pendingComponent === 0)
                                tab.startWire(tab.componentId, modelData, true, Qt.point(a.x, a.y))
                            else
                                tab.endWire(tab.componentId, modelData, true)
                        } else if (!column.isOutput) {
                            tab.startWire(tab.componentId, modelData, false, Qt.point(a.x, a.y))
                        } else {
                            tab.endWire(tab.componentId, modelData, false)
                        }
                    }
                }
            }
        }
    }

    function signalNames(ids, edits) {
        return ids.map(id => editSmartComponentModel.getSignalName(tab.componentId, id))
    }

    SideColumn {
        id: inputColumn
        objectName: "inputColumn"
        x: 0
        y: 0
        title: qsTr("Input")
        ids: tab.model ? tab.model.inputSignals : []
        names: tab.signalNames(ids, tab.signalEdits)
    }
    SideColumn {
        id: outputColumn
        objectName: "outputColumn"
        x: tab.width - width
        y: 0
        title: qsTr("Output")
        isOutput: true
        ids: tab.model ? tab.model.outputSignals : []
        names: tab.signalNames(ids, tab.signalEdits)
    }
    SideColumn {
        id: propertyColumn
        objectName: "propertyColumn"
        visible: editSmartComponentModel.getTypeString(tab.componentId) !== "StationLogic"
        x: 0
        y: inputColumn.height + 20
        title: qsTr("Property")
        isProperty: true
        ids: []
        names: []
        Component.onCompleted: refresh()
        Connections {
            target: tab.model
            function onPropertiesChanged() { propertyColumn.refresh() }
        }
        function refresh() {
            const list = tab.model ? tab.model.properties : null
            const found = [], labels = []
            if (list)
                for (let i = 0; i < list.rowCount(); ++i) {
                    const row = list.getPropertyModel(i)
                    found.push(row.id)
                    labels.push(row.name)
                }
            ids = found
            names = labels
        }
    }
}
