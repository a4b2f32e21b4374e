import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// Creates a tool from a standalone part or assembly, or with placeholder
// geometry, or modifies an existing tool: its name, base frame, load data
// and tool frames. Opened with a tool's id it modifies that tool.
Rectangle {
    id: pane
    objectName: "createToolPane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property int labelWidth: 200
    readonly property bool modify: toolModel.paneType === CreateToolModel.Modify
    property bool useDummy: true
    property bool loadDataShown: false
    property int selectedRow: -1
    property string warning: ""
    readonly property bool frameNameOk: {
        const name = frameName.displayText
        if (frameList.count < 0)
            return false
        if (selectedRow >= 0 && toolModel.toolFramesModel.data(toolModel.toolFramesModel.index(selectedRow, 0), 256) === name)
            return true
        return Number(nameManager.isNameValidAndInUse(toolModel.toolFramesModel, name)) === NameManager.ErrorType.None
    }
    readonly property bool canFinish: mass.editingValue !== 0 && frameList.count > 0
                                      && (useDummy || toolModel.componentId !== 0 || modify)

    CreateToolModel {
        id: toolModel
        // Opening for a tool loads its frames: the proposal follows them.
        onToolNameChanged: pane.proposeFrameName()
    }

    function proposeFrameName() {
        frameName.text = nameManager.nextName(toolModel.toolFramesModel, "tool_frame")
    }
    function finish() {
        if (!modify && !useDummy) {
            const error = toolModel.getError()
            if (error !== "none") {
                warning = error
                return
            }
        }
        const done = modify ? toolModel.modifyTool(toolName.displayText)
                            : toolModel.createTool(toolName.displayText, useDummy, radius.value)
        if (done)
            actionDialog.close()
    }

    Component.onCompleted: {
        baseFrame.setFocusX()
        radius.setValue(25)
        proposeFrameName()
    }

    Connections {
        target: typeof treeSelectionModel !== "undefined" ? treeSelectionModel : null
        ignoreUnknownSignals: true
        function onSelectionChanged() {
            if (componentInput.checked && !pane.useDummy)
                toolModel.geometrySelect()
        }
    }
    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onSnappedPositionClicked(x, y, z, modifiers) {
            if (cog.selected)
                cog.setVector3d(toolModel.getRelPosToBf(x, y, z))
        }
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: ui.paneSingleLineControlHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Tool Name") }
        TTextInput {
            id: toolName
            objectName: "toolNameInput"
            width: content.width
            height: ui.paneSingleLineControlHeight
            text: toolModel.toolName
            // In modify mode the tool's own name is no clash.
            errorType: (pane.modify && displayText === toolModel.toolName) ? NameManager.ErrorType.None
                                                                           : nameManager.isLayoutObjNameInUse(displayText)
        }

        EditPaneText { text: qsTr("Select Component") }
        Row {
            enabled: !pane.modify
            spacing: 20
            RadioButton {
                objectName: "useExistingRadio"
                text: qsTr("Use Existing")
                checked: !pane.useDummy
                onClicked: { pane.useDummy = false; pane.warning = "" }
            }
            RadioButton {
                objectName: "useDummyRadio"
                text: qsTr("Use Dummy")
                checked: pane.useDummy
                onClicked: { pane.useDummy = true; pane.warning = "" }
            }
        }
        Row {
            enabled: !pane.modify
            visible: !pane.useDummy
            Label { text: qsTr("Component") }
            SelectionInput {
                id: componentInput
                objectName: "componentInput"
                width: content.width - pane.labelWidth
                text: toolModel.componentName !== "" ? toolModel.componentName
                      : checked ? qsTr("Select geometry from layout.") : qsTr("Click here to select geometry from layout.")
                onClicked: {
                    if (checked) {
                        cog.selected = false
                        baseFrame.clearSelection()
                        toolFrame.clearSelection()
                    }
                }
            }
        }
        NumberRow {
            id: radius
            objectName: "radiusInput"
            visible: pane.useDummy
            enabled: !pane.modify
            width: content.width
            text: qsTr("Radius (mm)")
            from: 0
            to: 100000
            step: 1
        }

        EditPaneText { text: qsTr("Base Frame") }
        PoseEditor {
            id: baseFrame
            objectName: "baseFrameEditor"
            width: content.width
            model: toolModel.baseFrameEditor
            alignmentVisible: false
            onPosChanged: toolModel.setBaseFrame(pos, quaternion)
            onQuaternionChanged: toolModel.setBaseFrame(pos, quaternion)
        }

        // Collapsed at first: most tools keep the default load.
        Item {
            objectName: "loadDataHeader"
            width: content.width
            height: ui.paneSingleLineControlHeight
            EditPaneText {
                anchors.verticalCenter: parent.verticalCenter
                text: (pane.loadDataShown ? "\u25BE " : "\u25B8 ") + qsTr("Load Data")
            }
            MouseArea { anchors.fill: parent; onClicked: pane.loadDataShown = !pane.loadDataShown }
        }
        Column {
            objectName: "loadData"
            visible: pane.loadDataShown
            width: content.width
            spacing: ui.paneUnderControlMargin
            NumberRow {
                id: mass
                objectName: "massInput"
                width: content.width
                text: qsTr("Weight (Kg)")
                from: 0
                to: 100000
                step: 1
                value: toolModel.mass
                onValueChanged: toolModel.mass = value
            }
            Row {
                Label { text: qsTr("Center of Gravity X, Y, Z(mm)") }
                XYZSpinBox {
                    id: cog
                    objectName: "cogInput"
                    width: content.width - pane.labelWidth
                    Component.onCompleted: setVector3d(toolModel.cog)
                    onPosChanged: toolModel.cog = pos
                }
            }
            Row {
                Label { text: qsTr("Inertia X, Y, Z(mm)") }
                XYZSpinBox {
                    id: inertia
                    objectName: "inertiaInput"
                    width: content.width - pane.labelWidth
                    onPosChanged: toolModel.inertia = pos
                }
            }
        }
        Connections {
            target: toolModel
            function onCogChanged() { if (!cog.pos.fuzzyEquals(toolModel.cog)) cog.setVector3d(toolModel.cog) }
            function onInertiaChanged() { if (!inertia.pos.fuzzyEquals(toolModel.inertia)) inertia.setVector3d(toolModel.inertia) }
            function onMassChanged() { mass.setValue(toolModel.mass) }
        }

        EditPaneText { text: qsTr("Tool Frame") }
        TTextInput {
            id: frameName
            objectName: "toolFrameNameInput"
            width: content.width
            height: ui.paneSingleLineControlHeight
            errorType: pane.frameNameOk ? NameManager.ErrorType.None : NameManager.ErrorType.NameExists
        }
        PoseEditor {
            id: toolFrame
            objectName: "toolFrameEditor"
            width: content.width
            model: toolModel.toolFrameEditor
            alignmentVisible: false
            onPosChanged: toolModel.setToolFrameVisible(pos, quaternion)
            onQuaternionChanged: toolModel.setToolFrameVisible(pos, quaternion)
        }
        Row {
            spacing: 10
            anchors.right: parent.right
            PushButton {
                objectName: "addToolFrameButton"
                text: pane.selectedRow < 0 ? qsTr("Add") : qsTr("Modify")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pane.frameNameOk && frameName.displayText !== ""
                onClicked: {
                    if (pane.selectedRow < 0) {
                        toolModel.toolFramesModel.addToolFrame(frameName.displayText, toolFrame.pos, toolFrame.quaternion)
                        pane.proposeFrameName()
                    } else {
                        toolModel.toolFramesModel.updateToolFrame(pane.selectedRow, frameName.displayText, toolFrame.pos,
                                                                  toolFrame.quaternion)
                    }
                }
            }
            PushButton {
                objectName: "removeToolFrameButton"
                text: qsTr("Remove")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pane.selectedRow >= 0
                onClicked: {
                    toolModel.toolFramesModel.removeToolFrame(pane.selectedRow)
                    pane.selectedRow = -1
                    pane.proposeFrameName()
                    toolFrame.clear()
                }
            }
        }
        Rectangle {
            width: content.width
            height: 22 * 5
            color: ui.paneControlColor
            Column {
                anchors.fill: parent
                Rectangle {
                    objectName: "toolFrameHeader"
                    width: parent.width
                    height: 22
                    color: pane.selectedRow < 0 ? "#6B6B6B" : "transparent"
                    Text {
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Add Tool Frame")
                        color: ui.contentTextColor
                    }
                    MouseArea { anchors.fill: parent; onClicked: pane.selectedRow = -1 }
                }
                ListView {
                    id: frameList
                    objectName: "toolFrameList"
                    width: parent.width
                    height: 22 * 4
                    clip: true
                    model: toolModel.toolFramesModel
                    delegate: Rectangle {
                        required property int index
                        required property string name
                        required property vector3d pos
                        required property quaternion rot
                        width: frameList.width
                        height: 22
                        color: index === pane.selectedRow ? "#6B6B6B" : "transparent"
                        Text {
                            x: 6
                            anchors.verticalCenter: parent.verticalCenter
                            text: name
                            textFormat: Text.PlainText
                            color: ui.contentTextColor
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                pane.selectedRow = index
                                frameName.text = name
                                toolFrame.setPose(pos, rot)
                            }
                        }
                    }
                }
            }
        }

        Item {
            width: content.width
            height: finishButton.height
            PushButton {
                id: finishButton
                objectName: "createButton"
                anchors.right: parent.right
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                text: pane.modify ? qsTr("OK") : qsTr("Create")
                enabled: pane.canFinish
                onClicked: pane.finish()
            }
        }
        Rectangle {
            objectName: "warningStrip"
            visible: pane.warning !== ""
            width: content.width
            height: warningText.implicitHeight + 8
            color: ui.warnintBoxColor
            Text {
                id: warningText
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                width: parent.width - 12
                text: pane.warning
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: ui.contentTextColor
            }
        }
    }
}
