import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The tool-group tabs' menu and its dialogs: the user's own groups are made
// and deleted here, and any group's tools are added, taken away and put in
// order. The registry stores every change at once.
Item {
    id: dialogs

    // Opens the menu for the group of that id at the given item.
    function openMenu(groupId, at) {
        groupMenu.groupId = groupId
        groupMenu.popup(at, 0, at.height)
    }
    function customise(groupId) {
        customiseDialog.groupId = groupId
        customiseDialog.open()
    }

    TMenu {
        id: groupMenu
        objectName: "toolGroupMenu"
        property string groupId: ""
        readonly property bool userGroup: groupId !== "" && vtlcore.isUserToolGroup(groupId)
        WindowMenuItem {
            objectName: "toolGroupMenu_new"
            text: qsTr("New Tool Group...")
            onTriggered: newGroupDialog.open()
        }
        WindowMenuItem {
            objectName: "toolGroupMenu_customise"
            text: qsTr("Customize Tool Group...")
            enabled: groupMenu.groupId !== "" && toolGroupDesc.getToolGroupDescModel(groupMenu.groupId) !== null
            onTriggered: dialogs.customise(groupMenu.groupId)
        }
        // Stays hoverable for a built-in group, so it can say why it does nothing.
        MenuItem {
            objectName: "toolGroupMenu_delete"
            readonly property bool available: groupMenu.userGroup
            text: qsTr("Delete Tool Group")
            opacity: available ? 1.0 : 0.4
            hoverEnabled: true
            ToolTip.visible: hovered && !available
            ToolTip.text: qsTr("Only a tool group you made yourself can be deleted.")
            ToolTip.delay: 300
            onTriggered: if (available) vtlcore.deleteUserToolGroup(groupMenu.groupId)
        }
    }

    Dialog {
        id: newGroupDialog
        objectName: "newToolGroupDialog"
        title: qsTr("New Tool Group")
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 400
        property string error: ""
        onAboutToShow: {
            groupName.text = ""
            error = ""
            groupName.forceActiveFocus()
        }
        function create() {
            error = vtlcore.newUserToolGroup(groupName.text)
            if (error === "")
                close()
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: ui.spacing
            TextField {
                id: groupName
                objectName: "toolGroupNameInput"
                Layout.fillWidth: true
                placeholderText: qsTr("Name of the tool group")
                onAccepted: newGroupDialog.create()
            }
            Text {
                objectName: "newToolGroupError"
                visible: newGroupDialog.error !== ""
                Layout.fillWidth: true
                text: newGroupDialog.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: ui.errorColor
                font.pixelSize: ui.smallFontSize
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button {
                    objectName: "createToolGroupButton"
                    text: qsTr("Create")
                    enabled: groupName.text.trim() !== ""
                    opacity: enabled ? 1.0 : 0.4
                    onClicked: newGroupDialog.create()
                }
                Button {
                    text: qsTr("Cancel")
                    onClicked: newGroupDialog.close()
                }
            }
        }
    }

    Dialog {
        id: customiseDialog
        objectName: "customiseToolGroupDialog"
        property string groupId: ""
        readonly property var tools: groupId !== "" ? toolGroupDesc.getToolGroupDescModel(groupId) : null
        title: qsTr("Customize %1").arg(groupId)
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(620, parent.width - 80)
        height: Math.min(460, parent.height - 80)
        standardButtons: Dialog.Close
        onAboutToShow: {
            groupTools.currentIndex = -1
            table.currentIndex = 0
        }

        RowLayout {
            anchors.fill: parent
            spacing: ui.spacing
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Text {
                    text: qsTr("Tools of the group")
                    color: ui.textDimColor
                    font.pixelSize: ui.smallFontSize
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: ui.panelColor
                    border.color: ui.borderColor
                    ListView {
                        id: groupTools
                        objectName: "customiseToolList"
                        anchors.fill: parent
                        anchors.margins: 1
                        clip: true
                        model: customiseDialog.tools
                        delegate: ItemDelegate {
                            id: toolRow
                            required property int index
                            required property var model
                            objectName: "customiseTool_" + index
                            width: ListView.view.width
                            height: 28
                            highlighted: ListView.isCurrentItem
                            onClicked: groupTools.currentIndex = index
                            contentItem: Row {
                                spacing: 6
                                Image {
                                    source: toolRow.model.icon
                                    width: 18
                                    height: 18
                                    sourceSize: Qt.size(18, 18)
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    text: toolRow.model.name
                                    textFormat: Text.PlainText
                                    color: ui.textColor
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                    }
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 220
                Layout.maximumWidth: 240
                spacing: ui.spacing
                readonly property int current: groupTools.currentIndex
                readonly property int count: groupTools.count
                Button {
                    objectName: "moveToolUpButton"
                    Layout.fillWidth: true
                    text: qsTr("Move Up")
                    enabled: parent.current > 0
                    opacity: enabled ? 1.0 : 0.4
                    onClicked: {
                        const row = groupTools.currentIndex
                        vtlcore.moveToolUp(customiseDialog.groupId, row)
                        groupTools.currentIndex = row - 1
                    }
                }
                Button {
                    objectName: "moveToolDownButton"
                    Layout.fillWidth: true
                    text: qsTr("Move Down")
                    enabled: parent.current >= 0 && parent.current < parent.count - 1
                    opacity: enabled ? 1.0 : 0.4
                    onClicked: {
                        const row = groupTools.currentIndex
                        vtlcore.moveToolDown(customiseDialog.groupId, row)
                        groupTools.currentIndex = row + 1
                    }
                }
                Button {
                    objectName: "removeToolButton"
                    Layout.fillWidth: true
                    text: qsTr("Remove")
                    enabled: parent.current >= 0
                    opacity: enabled ? 1.0 : 0.4
                    onClicked: {
                        const row = groupTools.currentIndex
                        vtlcore.removeToolFromGroup(customiseDialog.groupId, row)
                        groupTools.currentIndex = Math.min(row, groupTools.count - 1)
                    }
                }
                Text {
                    Layout.topMargin: 12
                    text: qsTr("Add a tool")
                    color: ui.textDimColor
                    font.pixelSize: ui.smallFontSize
                }
                ComboBox {
                    id: table
                    objectName: "toolTableBox"
                    Layout.fillWidth: true
                    model: vtlcore.toolTable()
                    textRole: "name"
                    delegate: ItemDelegate {
                        required property var modelData
                        width: table.width
                        text: modelData.name + "  (" + modelData.group + ")"
                    }
                }
                Button {
                    objectName: "addToolButton"
                    Layout.fillWidth: true
                    text: qsTr("Add")
                    enabled: table.currentIndex >= 0
                    opacity: enabled ? 1.0 : 0.4
                    onClicked: {
                        vtlcore.addToolToGroup(customiseDialog.groupId, table.currentIndex)
                        groupTools.currentIndex = groupTools.count - 1
                    }
                }
            }
        }
    }
}
