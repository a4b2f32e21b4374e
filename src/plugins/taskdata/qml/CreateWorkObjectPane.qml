import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// Creates a work object of a task, or changes one: its name, how its user
// frame is held, the user and object frames (typed, snapped or from three
// picked points), shown as preview frames until Create or Apply.
Rectangle {
    id: pane
    objectName: "createWorkObjectPane"
    color: ui.paneBgColor

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 170
    readonly property bool popupOpen: pointsPopup.opened
    // "Use Fixed User Frame" False with no unit chosen has nothing to move the frame.
    readonly property bool buttonEnabled: !popupOpen && nameInput.errorType === NameManager.None
                                          && !(!wobjModel.ufprog && unitBox.currentIndex <= 0)

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateWobjModel { id: wobjModel }
    FrameUtil { id: frameUtil }

    function checkName() {
        if (!wobjModel.isCreateMode && nameInput.displayText === wobjModel.wobjName) {
            nameInput.errorType = NameManager.None
            return
        }
        nameInput.errorType = nameManager.isTaskDataNameValidAndInUse(nameInput.displayText, wobjModel.taskId)
    }

    function writeBackEditors() {
        wobjModel.setUframePos(userFrameEditor.pos)
        wobjModel.setUframeRot(userFrameEditor.quaternion)
        wobjModel.setOframePos(objectFrameEditor.pos)
        wobjModel.setOframeRot(objectFrameEditor.quaternion)
    }

    function apply() {
        const name = nameInput.displayText
        writeBackEditors()
        vtl.removeAllPositionVisuals()
        if (wobjModel.isCreateMode) {
            if (wobjModel.createWorkObject(name))
                actionDialog.close()
            return
        }
        if (wobjModel.modifyWorkObject(name) && name !== wobjModel.wobjName) {
            wobjModel.wobjName = name
            actionDialog.title = qsTr("Modify Workobject - ") + name
        }
    }

    function openPoints(forUserFrame, mode) {
        pointsPopup.forUserFrame = forUserFrame
        pointsPopup.mode = mode
        pointsPopup.open()
    }

    Component.onDestruction: vtl.removeAllPositionVisuals()

    Connections {
        target: typeof signalBroker !== "undefined" ? signalBroker : null
        ignoreUnknownSignals: true
        function onItemRenamed(id, name) { if (id === wobjModel.wobjId) nameInput.text = name }
    }
    Connections {
        target: signalBridge
        ignoreUnknownSignals: true
        function onSelectPointsPopupClosed() {
            ufPosition.checked = false
            ufThreePoints.checked = false
            ofPosition.checked = false
            ofThreePoints.checked = false
        }
    }
    Connections {
        target: wobjModel
        function onWobjNameChanged() { nameInput.text = wobjModel.wobjName; pane.checkName() }
        function onTaskIdChanged() { taskBox.currentIndex = taskList.getTaskIndex(wobjModel.taskId); pane.checkName() }
        function onUfprogChanged() { fixedBox.currentIndex = wobjModel.ufprog ? 0 : 1 }
        function onRobholdChanged() { holdBox.currentIndex = wobjModel.robhold ? 0 : 1 }
    }

    TaskListModel { id: taskList }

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

        Row {
            Label { text: qsTr("Task") }
            ListBox {
                id: taskBox
                objectName: "taskBox"
                width: content.width - pane.labelWidth
                model: taskList
                textRole: "display"
                enabled: wobjModel.isCreateMode && !pane.popupOpen
                onActivated: (index) => { wobjModel.taskId = taskList.data(taskList.index(index, 0), 257) }
            }
        }
        Row {
            Label { text: qsTr("Workobject Name") }
            TTextInput {
                id: nameInput
                objectName: "wobjNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                text: wobjModel.wobjName
                onDisplayTextChanged: pane.checkName()
            }
        }
        Row {
            Label { text: qsTr("Use Fixed User Frame") }
            ListBox {
                id: fixedBox
                objectName: "ufprogBox"
                width: content.width - pane.labelWidth
                model: [qsTr("True"), qsTr("False")]
                currentIndex: 0
                enabled: !pane.popupOpen
                onActivated: (index) => { wobjModel.ufprog = index === 0 }
            }
        }
        Row {
            visible: wobjModel.ufprog
            Label { text: qsTr("Robot Holds Workobject") }
            ListBox {
                id: holdBox
                objectName: "robholdBox"
                width: content.width - pane.labelWidth
                model: [qsTr("True"), qsTr("False")]
                currentIndex: 1
                enabled: !pane.popupOpen
                onActivated: (index) => { wobjModel.robhold = index === 0 }
            }
        }
        Row {
            visible: wobjModel.ufprog && !wobjModel.robhold
            Label { text: qsTr("Parent Part") }
            SelectionInput {
                id: parentInput
                objectName: "parentInput"
                width: content.width - pane.labelWidth
                enabled: parent.visible
                text: wobjModel.parentName !== "" ? wobjModel.parentName
                      : (!enabled ? qsTr("Unable to bind to a part")
                         : checked ? qsTr("Select a binding part from layout") : qsTr("Click here to select a binding part"))
                onCheckedChanged: {
                    wobjModel.setParentInputChecked(checked)
                    if (checked)
                        geometryToolsModel.selectMode = GeometrySelect.Part
                }
                onEnabledChanged: if (!enabled) { checked = false; wobjModel.clearParent() }
            }
        }
        Row {
            visible: !wobjModel.ufprog
            Label { text: qsTr("Moved by Mechanical Unit") }
            ListBox {
                id: unitBox
                objectName: "ufmecBox"
                width: content.width - pane.labelWidth
                model: wobjModel.muList
                currentIndex: wobjModel.ufmecIndex
                enabled: !pane.popupOpen
                onActivated: (index) => { wobjModel.ufmec = wobjModel.muList[index] }
            }
        }

        TTitle { visible: wobjModel.ufprog; width: content.width; title: qsTr("User Frame") }
        Row {
            visible: wobjModel.ufprog
            spacing: 4
            ButtonGroup { id: pointModes }
            TRadioButtonEx {
                id: ufPosition
                text: qsTr("Position")
                ButtonGroup.group: pointModes
                onClicked: if (checked) pane.openPoints(true, FrameUtil.Position)
            }
            TRadioButtonEx {
                id: ufThreePoints
                text: qsTr("Three Points")
                ButtonGroup.group: pointModes
                onClicked: if (checked) pane.openPoints(true, FrameUtil.ThreePoints)
            }
        }
        PoseEditor {
            id: userFrameEditor
            objectName: "userFrameEditor"
            visible: wobjModel.ufprog
            width: content.width
            text: qsTr("Position(mm)")
            model: wobjModel.ufPoseEditor
            enabled: !pane.popupOpen
            onPosInputSelectedChanged: if (posInputSelected) objectFrameEditor.clearSelection()
            onPosChanged: if (posInputSelected) { wobjModel.setUframePos(pos); wobjModel.setFramePreviewVisual() }
            onQuaternionChanged: if (posInputSelected) { wobjModel.setUframeRot(quaternion); wobjModel.setFramePreviewVisual() }
        }

        TTitle { width: content.width; title: qsTr("Object Frame") }
        Row {
            spacing: 4
            TRadioButtonEx {
                id: ofPosition
                text: qsTr("Position")
                ButtonGroup.group: pointModes
                onClicked: if (checked) pane.openPoints(false, FrameUtil.Position)
            }
            TRadioButtonEx {
                id: ofThreePoints
                text: qsTr("Three Points")
                ButtonGroup.group: pointModes
                onClicked: if (checked) pane.openPoints(false, FrameUtil.ThreePoints)
            }
        }
        PoseEditor {
            id: objectFrameEditor
            objectName: "objectFrameEditor"
            width: content.width
            text: qsTr("Position(mm)")
            model: wobjModel.ofPoseEditor
            enabled: !pane.popupOpen
            onPosInputSelectedChanged: if (posInputSelected) userFrameEditor.clearSelection()
            onPosChanged: if (posInputSelected) { wobjModel.setOframePos(pos); wobjModel.setFramePreviewVisual() }
            onQuaternionChanged: if (posInputSelected) { wobjModel.setOframeRot(quaternion); wobjModel.setFramePreviewVisual() }
        }

        // A disabled button takes no hover, so its holder tells why it is off.
        Item {
            anchors.right: parent.right
            width: applyButton.width
            height: applyButton.height
            HoverHandler { id: applyHover }
            ToolTip.visible: applyHover.hovered && !applyButton.enabled
            ToolTip.delay: 500
            ToolTip.text: pane.popupOpen ? qsTr("Apply or close the point input first.")
                        : nameInput.errorType !== NameManager.None ? qsTr("The name is empty, not valid or taken.")
                        : qsTr("Choose the mechanical unit that moves the user frame.")
            PushButton {
                id: applyButton
                objectName: "createWobjButton"
                text: wobjModel.isCreateMode ? qsTr("Create") : qsTr("Apply")
                enabled: pane.buttonEnabled
                onClicked: pane.apply()
            }
        }
    }

    SelectPointsOperationEx {
        id: pointsPopup
        property bool forUserFrame: true
        checker: wobjModel
        x: (pane.width - width) / 2
        y: Math.max(0, pane.height - height - 60)
        onApplied: (p1, p2, p3) => {
            if (forUserFrame) {
                wobjModel.createUserFrame(mode, p1, p2, p3)
                wobjModel.setUframePos(wobjModel.uframePos)
                wobjModel.setUframeRot(Qt.quaternion(wobjModel.uframeOrient.w, wobjModel.uframeOrient.x,
                                                     wobjModel.uframeOrient.y, wobjModel.uframeOrient.z))
                wobjModel.updateUframeEditor()
            } else {
                wobjModel.createObjectFrame(mode, p1, p2, p3)
                wobjModel.setOframePos(wobjModel.oframePos)
                wobjModel.setOframeRot(Qt.quaternion(wobjModel.oframeOrient.w, wobjModel.oframeOrient.x,
                                                     wobjModel.oframeOrient.y, wobjModel.oframeOrient.z))
                wobjModel.updateOframeEditor()
            }
            vtl.removeAllPositionVisuals()
            wobjModel.setFramePreviewVisual()
        }
    }
}
