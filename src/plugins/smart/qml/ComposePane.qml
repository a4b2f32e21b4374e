import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// What the component is made of: the add menu, its parent, its role object,
// its child components and other children, and the station's saved states.
Item {
    id: tab
    objectName: "composePane"
    property var model
    readonly property int componentId: model ? model.componentId : 0
    readonly property bool isStationLogic: componentId !== 0 && editSmartComponentModel.getTypeString(componentId) === "StationLogic"
    property int selectedChild: 0
    property string selectedChildName

    readonly property var groups: [
        [qsTr("Signals and Properties"), ["LogicGate", "PulseGenerator", "Counter"]],
        [qsTr("Sensors"), ["PlaneSensor", "LineSensor"]],
        [qsTr("Kinematics"), ["LinearMover", "RangedLinearMover", "PoseMover", "Spray"]],
        [qsTr("Actions"), ["Attacher", "Detacher", "Source", "SetParent"]],
        [qsTr("Other"), ["Queue"]]
    ]

    function addComponent(type) {
        vtl.invokeAction("vtl.createSmartComponent", [tab.componentId, type])
    }
    // Station texts go into rich text only escaped, so their markup never renders.
    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                           .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
    }
    function detailOf(id, name) {
        return id ? "<p style='margin-bottom: 7px;'><b>" + escaped(name) + "</b></p>" + tab.model.getDetail(id) : ""
    }
    // Picks the row's object in the object tree too, as a click there would.
    function select(row) {
        tab.selectedChild = row.id
        tab.selectedChildName = row.name
        if (typeof treeSelectionModel !== "undefined" && treeSelectionModel)
            treeSelectionModel.selectById(row.id, row.type)
    }
    function openEditor(id, name) { editSmartComponentModel.openEditor(id) }

    Component {
        id: typeEntry
        MenuItem {
            id: entry
            property string type
            objectName: "addComponent_" + type
            text: type
            implicitHeight: 44
            implicitWidth: 380
            contentItem: Row {
                spacing: 8
                Image {
                    width: 28
                    height: 28
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/images/" + entry.type.toLowerCase() + "_compose.svg"
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Label { text: entry.type; font.bold: true; textFormat: Text.PlainText }
                    Label {
                        width: 330
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        textFormat: Text.PlainText
                        text: editSmartComponentModel.getInternalCompDesc(entry.type)
                    }
                }
            }
            onTriggered: tab.addComponent(type)
        }
    }

    Component {
        id: sectionEntry
        MenuItem { enabled: false; font.bold: true }
    }

    Menu {
        id: addMenu
        objectName: "addComponentMenu"
        width: 400
        onClosed: addButton.isExpanded = false
        function fill() {
            while (count > 0)
                takeItem(0).destroy()
            // The entries are items: made under the menu's list, an item, so
            // that they belong to a scene and go with the menu.
            const section = (text) => addItem(sectionEntry.createObject(contentItem, {"text": text}))
            const entry = (type) => addItem(typeEntry.createObject(contentItem, {"type": type}))
            section(qsTr("Recently Used"))
            for (const type of editSmartComponentModel.recentList)
                entry(type)
            for (const group of tab.groups) {
                section(group[0])
                for (const type of group[1])
                    entry(type)
            }
            entry("UserComponent")
        }
    }

    Column {
        width: tab.width
        spacing: 8
        Row {
            spacing: 8
            // Shows that its menu is open; the menu's closing clears it.
            ExpandButton {
                id: addButton
                objectName: "addComponentButton"
                width: 160
                text: qsTr("Add Component")
                onClicked: {
                    if (isExpanded)
                        return
                    addMenu.fill()
                    addMenu.popup(addButton, 0, addButton.height)
                    isExpanded = true
                }
            }
            PushButton {
                objectName: "editParentButton"
                width: 160
                text: qsTr("Edit Parent")
                enabled: !tab.isStationLogic
                onClicked: {
                    const parent = tab.model.getComponentParent(tab.componentId)
                    if (parent)
                        tab.openEditor(parent.id, parent.name)
                }
            }
        }

        Label { text: qsTr("Child Components"); font.bold: true }

        Rectangle {
            id: roleItem
            objectName: "roleItem"
            // Read once: every read of roleObject replaces the previous object.
            readonly property var role: tab.model ? tab.model.roleObject : null
            visible: role !== null && role.name !== ""
            width: 320
            height: visible ? ui.paneSingleLineControlHeight : 0
            color: "#30343c"
            Label {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6
                textFormat: Text.PlainText
                text: qsTr("Role") + ": " + (parent.role ? parent.role.name : "")
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: (mouse) => roleMenu.popup()
            }
            TMenu {
                id: roleMenu
                MenuItem {
                    objectName: "clearRoleItem"
                    text: qsTr("Set as Role")
                    checkable: true
                    checked: true
                    onTriggered: vtl.invokeAction("vtl.setUserComponentRole", [tab.componentId, 0])
                }
                MenuItem {
                    objectName: "deleteRoleItem"
                    text: qsTr("Delete")
                    onTriggered: vtl.deleteObject(roleItem.role ? roleItem.role.id : 0)
                }
            }
        }

        Label { text: qsTr("Smart Components") }
        ListView {
            id: childList
            objectName: "childComponentList"
            width: 320
            height: Math.max(ui.paneSingleLineControlHeight, contentHeight)
            interactive: false
            model: tab.model ? tab.model.childComponents : null
            delegate: Rectangle {
                id: childRow
                required property var model
                objectName: "childComponentRow"
                width: childList.width
                height: ui.paneSingleLineControlHeight
                color: tab.selectedChild === model.id ? "#2f5f8f" : "transparent"
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 6
                    textFormat: Text.PlainText
                    text: childRow.model.name
                }
                MouseArea {
                    id: childArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (mouse) => {
                        tab.select(childRow.model)
                        if (mouse.button === Qt.RightButton)
                            childMenu.popup()
                    }
                }
                ToolTip {
                    objectName: "childToolTip"
                    visible: childArea.containsMouse
                    delay: 600
                    contentItem: Label {
                        objectName: "childToolTipText"
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        width: 320
                        text: childArea.containsMouse ? tab.detailOf(childRow.model.id, childRow.model.name) : ""
                    }
                }
            }
        }
        Label { text: qsTr("Other") }
        ListView {
            id: others
            objectName: "childObjectList"
            width: 320
            height: Math.max(ui.paneSingleLineControlHeight, contentHeight)
            interactive: false
            model: tab.model ? tab.model.childObjects : null
            delegate: Rectangle {
                id: otherRow
                required property var model
                objectName: "childObjectRow"
                width: others.width
                height: ui.paneSingleLineControlHeight
                color: "transparent"
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 6
                    textFormat: Text.PlainText
                    text: otherRow.model.name
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (mouse) => {
                        tab.select(otherRow.model)
                        if (mouse.button === Qt.RightButton)
                            otherMenu.popup()
                    }
                }
            }
        }
        Rectangle {
            objectName: "childDetail"
            width: 320
            height: detail.implicitHeight + 12
            color: "#30343c"
            visible: tab.selectedChild !== 0
            Label {
                id: detail
                objectName: "childDetailText"
                x: 6
                y: 6
                width: parent.width - 12
                wrapMode: Text.Wrap
                textFormat: Text.RichText
                text: tab.detailOf(tab.selectedChild, tab.selectedChildName)
            }
        }

        Row {
            spacing: 8
            PushButton {
                objectName: "collapseButton"
                width: 120
                text: bottom.visible ? qsTr("Collapse") : qsTr("Expand")
                onClicked: bottom.visible = !bottom.visible
            }
            PushButton {
                objectName: "saveStateButton"
                width: 180
                visible: bottom.visible
                text: qsTr("Save Current State")
                onClicked: vtlsim.openSaveStatePane()
            }
        }
        Column {
            id: bottom
            objectName: "statesSection"
            width: parent.width
            spacing: 8
            Label { text: qsTr("Saved states"); font.bold: true }
            StatesTable {
                id: states
                width: Math.min(parent.width, 760)
                states: tab.isStationLogic && typeof simulationControlModel !== "undefined"
                        ? simulationControlModel.savedStates : []
            }
        }
    }

    TMenu {
        id: childMenu
        MenuItem {
            text: qsTr("Edit Component")
            visible: editSmartComponentModel.isUserComponent(tab.selectedChild)
            height: visible ? implicitHeight : 0
            onTriggered: tab.openEditor(tab.selectedChild, tab.selectedChildName)
        }
        MenuItem {
            text: qsTr("Properties")
            onTriggered: actionDialog.openPane("qrc:/smart/EditPropertyPane.qml", [tab.selectedChild],
                                               {"componentId": tab.selectedChild,
                                                "componentName": tab.selectedChildName})
        }
        MenuItem {
            objectName: "setAsRoleItem"
            text: qsTr("Set as Role")
            onTriggered: vtl.invokeAction("vtl.setUserComponentRole", [tab.componentId, tab.selectedChild])
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: vtl.deleteObject(tab.selectedChild)
        }
    }
    TMenu {
        id: otherMenu
        MenuItem {
            objectName: "setOtherAsRoleItem"
            text: qsTr("Set as Role")
            onTriggered: vtl.invokeAction("vtl.setUserComponentRole", [tab.componentId, tab.selectedChild])
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: vtl.deleteObject(tab.selectedChild)
        }
    }
}
