import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Creates a tool data item in a task or modifies one: who holds the tool,
// the tool frame (previewed in the 3D view) and the load.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "createTooldataPane"

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 170
    readonly property bool createMode: toolModel.paneType === CreateTooldataModel.Create
    readonly property bool buttonEnabled: toolModel.taskId !== 0 && nameInput.displayText !== "tool0"
                                          && Number(nameInput.errorType) === NameManager.None
    // Why the button is off, for its tip.
    readonly property string refusal: toolModel.taskId === 0 ? qsTr("The station has no task")
                                                             : qsTr("Enter a name that no other task data has")

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateTooldataModel { id: toolModel }
    TaskListModel {
        id: tasks
        onRowsInserted: Qt.callLater(pane.showTask)
        onModelReset: Qt.callLater(pane.showTask)
    }

    function showTask() { taskBox.currentIndex = taskBox.indexOfValue(toolModel.taskId) }
    function checkName() {
        if (!pane.createMode && nameInput.displayText === toolModel.tooldataName) {
            nameInput.errorType = NameManager.None
            return
        }
        nameInput.errorType = nameManager.isTaskDataNameValidAndInUse(nameInput.displayText, toolModel.taskId)
    }
    function apply() {
        const name = nameInput.displayText
        if (pane.createMode) {
            if (toolModel.create(name))
                signalAssistant.closeActionDialog()
            return
        }
        if (toolModel.modify(name)) {
            actionDialog.title = qsTr("Modify Tooldata - ") + name
            pane.checkName()
        }
    }

    Connections {
        target: toolModel
        function onTaskIdChanged() { pane.showTask(); pane.checkName() }
        function onTooldataNameChanged() { nameInput.text = toolModel.tooldataName; pane.checkName() }
        function onRobholdChanged() { holdBox.currentIndex = toolModel.robhold ? 0 : 1 }
        function onMassChanged() { massBox.setValue(toolModel.mass) }
        function onCogChanged() { cogBox.setVector3d(toolModel.cog) }
        function onInertiaChanged() { inertiaBox.setVector3d(toolModel.inertia) }
    }
    Connections {
        target: mouseHandler
        enabled: cogBox.selected
        function onSnappedPositionClicked(x, y, z, m) { cogBox.setXYZ(x, y, z) }
    }
    Component.onDestruction: mouseHandler.isSnapping = false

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
                objectName: "tooldataTaskBox"
                width: content.width - pane.labelWidth
                model: tasks
                textRole: "display"
                valueRole: "id"
                enabled: pane.createMode
                onActivated: index => { toolModel.taskId = valueAt(index) }
            }
        }
        Row {
            Label { text: qsTr("Tooldata Name") }
            TTextInput {
                id: nameInput
                objectName: "tooldataNameInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                onDisplayTextChanged: pane.checkName()
            }
        }
        Row {
            Label { text: qsTr("Robot Holds Tool") }
            ListBox {
                id: holdBox
                objectName: "tooldataRobholdBox"
                width: content.width - pane.labelWidth
                model: [qsTr("True"), qsTr("False")]
                currentIndex: 0
                onActivated: index => {
                    toolModel.robhold = index === 0
                    toolModel.setRefPose()
                }
            }
        }

        TTitle { width: content.width; title: qsTr("Tool Frame") }
        PoseEditor {
            id: frameEditor
            objectName: "tooldataFrameEditor"
            width: content.width
            model: toolModel.poseEditorModel
            onPosChanged: { toolModel.tfpos = pos; toolModel.preview() }
            onQuaternionChanged: { toolModel.tfrot = quaternion; toolModel.preview() }
            onPosInputSelectedChanged: if (posInputSelected) cogBox.selected = false
        }

        TTitle { width: content.width; title: qsTr("Load Data") }
        Row {
            Label { text: qsTr("Weight") }
            TSpinBox {
                id: massBox
                objectName: "tooldataMassBox"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
                decimals: 2
                from: 0.0
                to: 100000.0
                step: 1.0
                Component.onCompleted: setValue(toolModel.mass)
                onValueChanged: toolModel.mass = value
            }
        }
        EditPaneText { text: qsTr("Center of Gravity X, Y, Z(mm)") }
        XYZSpinBox {
            id: cogBox
            objectName: "tooldataCogBox"
            width: content.width
            marginValue: 0
            onInputsClicked: {
                selected = true
                frameEditor.clearSelection()
            }
            onSelectedChanged: mouseHandler.isSnapping = selected
            onPosChanged: toolModel.cog = pos
        }
        EditPaneText { text: qsTr("Inertia X, Y, Z(mm)") }
        XYZSpinBox {
            id: inertiaBox
            objectName: "tooldataInertiaBox"
            width: content.width
            marginValue: 0
            onPosChanged: toolModel.inertia = pos
        }

        PushButton {
            id: applyButton
            objectName: "tooldataApplyButton"
            anchors.right: parent.right
            text: pane.createMode ? qsTr("Create") : qsTr("Modify")
            enabled: pane.buttonEnabled
            ToolTip.visible: hovered && !enabled
            ToolTip.text: pane.refusal
            onClicked: pane.apply()
        }
    }
}
