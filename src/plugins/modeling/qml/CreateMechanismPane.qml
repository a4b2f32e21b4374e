import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// The definition of a mechanism (robot, tool or device): its name and type,
// the tree of its links, joints, frames and dependencies with their menus,
// its base frame, and "Compile Mechanism". Links and joints are edited in
// child panes.
Rectangle {
    id: pane

    color: ui.paneBgColor

    readonly property int kRobot: 2
    readonly property int kDevice: 3
    readonly property int kTool: 9
    readonly property bool isRobot: paneModel.mechanismType === kRobot
    readonly property bool isTool: paneModel.mechanismType === kTool
    readonly property bool nameOk: Number(nameInput.errorType) === NameManager.ErrorType.None
    // The tree row a menu was opened on: [id, type].
    property var menuRow: [0, 0]

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    CreateMechanismModel {
        id: paneModel
    }

    function openChild(file, id) {
        childActionDialog.openPane("qrc:/modeling/" + file, [id, paneModel])
    }
    function createLink() { openChild("CreateLinkPane.qml", 0) }
    function createJoint() {
        if (paneModel.getNumOfLinks() < 2)
            vtl.showMessage(qsTr("There has to be at least two links available to\ncreate a joint"))
        else if (paneModel.baseLinkId === 0)
            vtl.showMessage(qsTr("There must be a BaseLink defined in order to\ncreate the first Joint"))
        else
            openChild("CreateJointPane.qml", 0)
    }
    function createFrame() {
        if (paneModel.getNumOfJoints() >= 1)
            openChild("CreateMechanismFramePane.qml", 0)
        else
            vtl.showMessage(qsTr("There has to be at least one joint available\nto create a Frame"))
    }
    function createTooldata() {
        if (paneModel.getNumOfJoints() === 0)
            vtl.showMessage(qsTr("There has to be at least one joint available to\ncreate a Tooldata"))
        else
            openChild("CreateMechanismTooldataPane.qml", 0)
    }
    function createDependency() {
        if (paneModel.getNumOfJoints() < 2)
            vtl.showMessage(qsTr("There has to be at least two joints available to\ncreate a Dependency"))
        else
            openChild("CreateDependencyPane.qml", 0)
    }
    function confirm(text, action, modal) {
        const box = vtl.messageBox(text).setButtons(0x4000 | 0x10000).onYes(action)
        if (modal === false)
            box.show(false)
        else
            box.show()
    }

    Component.onCompleted: {
        mechanismTreeView.isActive = true
        paneModel.holdSaving(titleBarModel)
    }
    Component.onDestruction: {
        mechanismTreeView.isActive = false
        // A child pane never outlives the definition it edits.
        childActionDialog.close()
    }

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Name") }
        TTextInput {
            id: nameInput
            objectName: "mechanismNameInput"
            width: column.width
            height: ui.paneSingleLineControlHeight
            text: paneModel.mechanismName
            onDisplayTextChanged: {
                errorType = nameManager.isLayoutObjNameInUse(displayText)
                if (Number(errorType) === NameManager.ErrorType.None && displayText !== paneModel.mechanismName)
                    paneModel.mechanismName = displayText
            }
        }

        EditPaneText { text: qsTr("Mechanism Type") }
        ListBox {
            id: typeList
            objectName: "mechanismTypeList"
            width: column.width
            height: ui.paneSingleLineControlHeight
            textRole: "text"
            valueRole: "value"
            model: [{ text: qsTr("Robot"), value: pane.kRobot }, { text: qsTr("Tool"), value: pane.kTool },
                    { text: qsTr("Device"), value: pane.kDevice }]
            currentIndex: indexOfValue(paneModel.mechanismType)
            onActivated: paneModel.mechanismType = currentValue
        }

        Row {
            spacing: 6
            readonly property int side: ui.paneSingleLineControlHeight + 6
            IconButton {
                objectName: "createLinkButton"
                width: parent.side; height: parent.side
                source: "qrc:/images/link.svg"
                tips: qsTr("Create Link")
                onClicked: pane.createLink()
            }
            IconButton {
                objectName: "createJointButton"
                width: parent.side; height: parent.side
                source: "qrc:/images/joint.svg"
                tips: qsTr("Create Joint")
                onClicked: pane.createJoint()
            }
            WhyDisabled {
            reason: qsTr("A robot has one wrist frame.")
            IconButton {
                objectName: "createFrameButton"
                width: ui.paneSingleLineControlHeight + 6; height: width
                source: "qrc:/images/frame.svg"
                enabled: !pane.isRobot || paneModel.wristSize === 0
                tips: pane.isRobot ? qsTr("Create Wrist Frame") : pane.isTool ? qsTr("Create Tooldata")
                                                                             : qsTr("Create Device Frame")
                onClicked: pane.isTool ? pane.createTooldata() : pane.createFrame()
            }
            }
            IconButton {
                objectName: "createDependencyButton"
                width: parent.side; height: parent.side
                source: "qrc:/images/dependency.svg"
                tips: qsTr("Create Dependency")
                onClicked: pane.isTool ? pane.createTooldata() : pane.createDependency()
            }
            Item { width: 20; height: 1 }
            IconButton {
                objectName: "createCrankButton"
                width: parent.side; height: parent.side
                source: "qrc:/images/link.svg"
                tips: qsTr("Create Crank")
                onClicked: childActionDialog.openPane("qrc:/modeling/CreateCrankPane.qml", [paneModel])
            }
        }

        Rectangle {
            width: column.width
            height: 200
            color: ui.paneBgColor
            border.color: ui.borderColor
            border.width: ui.borderWidth
            TTreeView {
                id: mechanismTreeView
                objectName: "mechanismTree"
                anchors.fill: parent
                anchors.margins: 2
                model: paneModel.mechanismTree
                multiEnabled: false
                selectExpandedItem: false
                delegate: TTreeViewDelegate {
                    color: ui.paneControlColor
                    renameEnabled: false
                    onRightClicked: pane.openMenu(this, model.id === undefined ? 0 : model.id, model.type)
                }
                Connections {
                    target: mechanismTreeView.selectionModel
                    function onSelectionChanged(selected, deselected) { paneModel.onSelectionChanged(selected) }
                }
            }
        }

        Row {
            spacing: 6
            EditPaneText { text: qsTr("Base Frame") }
        }
        Rectangle { width: column.width; height: 1; color: ui.borderColor }
        PoseEditor {
            id: baseFrameEditor
            objectName: "baseFrameEditor"
            width: column.width
            model: paneModel.baseFrameEditor
            function apply() {
                if (paneModel.baseLinkId !== 0) {
                    paneModel.setBaseFrame(editingPos, quaternion)
                    paneModel.setBaseFrameVisible()
                }
            }
            onEditingPosChanged: apply()
            onQuaternionChanged: apply()
        }

        EditPaneText { text: qsTr("Kinematic Configuration"); visible: pane.isRobot }
        ListBox {
            id: configList
            objectName: "kinematicConfigList"
            visible: pane.isRobot
            width: column.width
            height: ui.paneSingleLineControlHeight
            model: ["RRRRRR", "RRRRRR_P"]
            function show() {
                currentIndex = paneModel.kinematicConfig === 1 ? 0 : paneModel.kinematicConfig === 2 ? 1 : -1
            }
            Component.onCompleted: show()
            Connections {
                target: paneModel
                function onKinematicConfigChanged() { configList.show() }
            }
            onActivated: (index) => paneModel.kinematicConfig = index + 1
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            WhyDisabled {
            reason: !pane.nameOk ? qsTr("The name is taken.")
                  : !paneModel.allComponentsCreated
                    ? (pane.isRobot ? qsTr("Define two links or more, the joints and the wrist frame.")
                       : pane.isTool ? qsTr("Define two links or more, the joints and a tool data.")
                       : qsTr("Define two links or more and the joints."))
                  : ""
            PushButton {
                objectName: "compileMechanism"
                width: 160
                text: qsTr("Compile Mechanism")
                enabled: paneModel.allComponentsCreated && pane.nameOk
                onClicked: {
                    const problem = paneModel.checkForCompilation()
                    if (problem !== "none") {
                        vtl.showMessage(problem)
                        return
                    }
                    paneModel.compileMechanism()
                    if (paneModel.compiled())
                        actionDialog.close()
                }
            }
            }
            PushButton {
                objectName: "closeMechanism"
                text: qsTr("Close")
                onClicked: {
                    const problem = paneModel.checkForClosePane()
                    if (problem === "none") {
                        actionDialog.close()
                        return
                    }
                    // "No" keeps the pane open, so the user can still compile.
                    pane.confirm(problem + "\n" + qsTr("If you continue to close the pane, the old mechanism\nwill be lost"),
                                 function() { actionDialog.close() })
                }
            }
        }
    }

    function openMenu(item, id, type) {
        menuRow = [id, type]
        const menu = { 47: linksMenu, 10: linkMenu, 48: jointsMenu, 50: jointMenu, 49: framesMenu, 11: frameMenu,
                       51: dependenciesMenu, 52: dependencyMenu }[type]
        if (menu)
            menu.popup(item)
    }

    TMenu {
        id: linksMenu
        objectName: "linksMenu"
        MenuItem { text: qsTr("Add Link"); onTriggered: pane.createLink() }
    }
    TMenu {
        id: linkMenu
        objectName: "linkMenu"
        MenuItem { text: qsTr("Edit Link"); onTriggered: pane.openChild("CreateLinkPane.qml", pane.menuRow[0]) }
        MenuItem {
            text: qsTr("Remove Link")
            onTriggered: {
                const id = pane.menuRow[0]
                pane.confirm(qsTr("Are you sure that you want to remove the selected Link?"), function() {
                    if (!paneModel.removeLinkItem(id))
                        vtl.showMessage(qsTr("You cannot remove a Link that is part of a Joint"))
                }, false)
            }
        }
        MenuItem {
            text: qsTr("Set as BaseLink")
            enabled: paneModel.baseLinkId === 0
            onTriggered: paneModel.baseLinkId = pane.menuRow[0]
        }
    }
    TMenu {
        id: jointsMenu
        objectName: "jointsMenu"
        MenuItem { text: qsTr("Add Joint"); onTriggered: pane.createJoint() }
    }
    TMenu {
        id: jointMenu
        objectName: "jointMenu"
        MenuItem { text: qsTr("Edit Joint"); onTriggered: pane.openChild("CreateJointPane.qml", pane.menuRow[0]) }
        MenuItem {
            text: qsTr("Remove Joint")
            onTriggered: {
                const id = pane.menuRow[0]
                pane.confirm(qsTr("Are you sure that you want to remove the\nselected Joint?"), function() {
                    if (!paneModel.removeJointItem(id))
                        vtl.showMessage(qsTr("You cannot remove this Joint because it has the\nBaseLink as parent link"))
                }, false)
            }
        }
    }
    TMenu {
        id: framesMenu
        objectName: "framesMenu"
        MenuItem {
            text: pane.isTool ? qsTr("Add Tooldata") : pane.isRobot ? qsTr("Add Wrist Frame") : qsTr("Add Device Frame")
            enabled: !pane.isRobot || paneModel.wristSize === 0
            onTriggered: pane.isTool ? pane.createTooldata() : pane.createFrame()
        }
    }
    TMenu {
        id: frameMenu
        objectName: "frameMenu"
        MenuItem {
            text: pane.isTool ? qsTr("Edit Tooldata") : pane.isRobot ? qsTr("Edit Wrist Frame") : qsTr("Edit Device Frame")
            onTriggered: pane.openChild(pane.isTool ? "CreateMechanismTooldataPane.qml" : "CreateMechanismFramePane.qml",
                                        pane.menuRow[0])
        }
        MenuItem {
            text: pane.isTool ? qsTr("Remove Tooldata") : pane.isRobot ? qsTr("Remove Wrist Frame")
                                                                      : qsTr("Remove Device Frame")
            onTriggered: {
                const id = pane.menuRow[0]
                pane.confirm(pane.isTool ? qsTr("Are you sure that you want to remove the\nselected Tooldata?")
                                         : qsTr("Are you sure that you want to remove the\nselected Frame?"),
                             function() { paneModel.removeFrameItem(id) })
            }
        }
    }
    TMenu {
        id: dependenciesMenu
        objectName: "dependenciesMenu"
        MenuItem { text: qsTr("Add Dependency"); onTriggered: pane.createDependency() }
    }
    TMenu {
        id: dependencyMenu
        objectName: "dependencyMenu"
        MenuItem {
            text: qsTr("Edit Dependency")
            onTriggered: pane.openChild("CreateDependencyPane.qml", pane.menuRow[0])
        }
        MenuItem {
            text: qsTr("Remove Dependency")
            onTriggered: {
                const id = pane.menuRow[0]
                pane.confirm(qsTr("Are you sure that you want to remove the\nselected dependency?"),
                             function() { paneModel.removeDependencyItem(id) })
            }
        }
    }
}
