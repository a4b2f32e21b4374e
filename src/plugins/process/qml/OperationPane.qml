import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import vantrel
import plugin.process 1.0

// The operation pane: presets on top, the tabs of the operation's pages on
// the left with the chosen page beside them, and "Generate" (or "Modify")
// below. The pages create their own models; the frame hands each to the
// pane model as its page loads.
Rectangle {
    id: pane
    objectName: "operationPane"

    property alias paneModel: operationModel
    readonly property var presets: typeof operationPanePresetModel !== "undefined" ? operationPanePresetModel : null
    readonly property int margin: ui.paneLeftMargin

    implicitWidth: 580
    implicitHeight: 800
    color: ui.paneBgColor

    OperationPaneModel { id: operationModel }

    function tabEnabled(type) {
        const mfg = operationModel.mfgModel
        if (mfg && mfg.generateFeatureOperation
                && (type === OperationPaneModel.EntryExit || type === OperationPaneModel.ApproachRetract))
            return false
        return operationModel.hasTask || type === OperationPaneModel.CommonSettings
                || type === OperationPaneModel.MfgGen
    }

    function bindPage(type, item) {
        if (!item)
            return
        switch (type) {
        case OperationPaneModel.CommonSettings:
            operationModel.commonSettings = item.paneModel
            const fitted = item.implicitHeight + presetRow.height + bottomArea.height
                    + bottomArea.anchors.bottomMargin + 4 * pane.margin
            if (pane.implicitHeight > fitted)
                pane.implicitHeight = fitted
            break
        case OperationPaneModel.MfgGen:
            operationModel.mfgModel = item.paneModel
            if (typeof actionDialog !== "undefined" && actionDialog)
                actionDialog.calculateAndSetPosition()
            break
        case OperationPaneModel.PathGen:
            operationModel.pathGenModel = item.paneModel
            break
        case OperationPaneModel.ApproachRetract:
            operationModel.approachRetractModel = item.paneModel
            break
        case OperationPaneModel.EntryExit:
            operationModel.entryAndExit = item.paneModel
            break
        }
    }

    function selectPreset(index) {
        presetList.currentIndex = index
        pane.presets.applySettings(index)
    }

    Connections {
        target: pane.presets
        function onSettingsInitialized() {
            if (operationModel.editMode)
                return
            const index = pane.presets.lastUsedIndex()
            if (index >= 0)
                pane.selectPreset(index)
        }
    }

    // Presets.
    RowLayout {
        id: presetRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: pane.margin
        height: ui.paneSingleLineControlHeight
        spacing: 6

        EditPaneText { text: qsTr("Preset") }
        ListBox {
            id: presetList
            objectName: "presetList"
            Layout.fillWidth: true
            model: pane.presets
            textRole: "name"
            onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
            onActivated: index => pane.presets.applySettings(index)
        }
        PushButton {
            objectName: "addPreset"
            text: qsTr("Add")
            onClicked: {
                presetName.text = pane.presets.nextSettingsName()
                addPresetWindow.show()
            }
        }
        PushButton {
            objectName: "updatePreset"
            text: qsTr("Update")
            enabled: pane.presets !== null && pane.presets.isSettingsEditable(presetList.currentIndex)
            onClicked: {
                const index = presetList.currentIndex
                vtl.messageBox(qsTr("Do you want to update %1?").arg(presetList.currentText))
                    .setButtons(0x4000 | 0x10000).onYes(function() { pane.presets.updateSettings(index) }).show()
            }
        }
        PushButton {
            objectName: "deletePreset"
            text: qsTr("Delete")
            enabled: pane.presets !== null && pane.presets.isSettingsEditable(presetList.currentIndex)
            onClicked: {
                const index = presetList.currentIndex
                vtl.messageBox(qsTr("Do you want to delete %1?").arg(presetList.currentText))
                    .setButtons(0x4000 | 0x10000).onYes(function() {
                        if (pane.presets.deleteSettings(index))
                            pane.selectPreset(0)
                    }).show()
            }
        }
    }

    // Tabs, and the chosen page beside them.
    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: presetRow.bottom
        anchors.bottom: bottomArea.top
        anchors.topMargin: pane.margin

        ListView {
            id: tabs
            objectName: "operationTabs"
            width: 130
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            model: operationModel.barModel
            currentIndex: 0
            clip: true
            delegate: Rectangle {
                id: tab
                objectName: "operationTab_" + model.type
                required property var model
                required property int index
                width: tabs.width
                height: ui.paneSingleLineControlHeight + 6
                enabled: pane.tabEnabled(model.type)
                color: ListView.isCurrentItem ? ui.selectionColor : tabArea.containsMouse ? ui.hoverColor : "transparent"
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    verticalAlignment: Text.AlignVCenter
                    text: tab.model.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: tab.enabled ? ui.textColor : ui.disabledTextColor
                }
                MouseArea {
                    id: tabArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: tabs.currentIndex = tab.index
                }
            }
        }
        // Resizes the tab bar.
        MouseArea {
            id: splitter
            x: tabs.width
            width: 5
            height: parent.height
            cursorShape: Qt.SplitHCursor
            property real pressX: 0
            onPressed: mouse => pressX = mouse.x
            onPositionChanged: mouse => {
                if (pressed)
                    tabs.width = Math.max(50, Math.min(pane.width / 2, tabs.width + mouse.x - pressX))
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 1
                height: parent.height
                color: ui.separatorLineColor
            }
        }

        ScrollView {
            id: pages
            anchors.left: splitter.right
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: availableWidth
            contentHeight: stack.height

            Item {
                id: stack
                width: pages.availableWidth
                height: {
                    const page = pageRepeater.itemAt(tabs.currentIndex)
                    return page && page.item ? page.item.implicitHeight : 0
                }
                Repeater {
                    id: pageRepeater
                    model: operationModel.barModel
                    delegate: Loader {
                        required property var model
                        required property int index
                        readonly property int paneType: model.type
                        width: stack.width
                        visible: index === tabs.currentIndex
                        enabled: pane.tabEnabled(paneType)
                        source: model.url
                        onLoaded: pane.bindPage(paneType, item)
                        onItemChanged: if (item) item.width = Qt.binding(() => stack.width)
                    }
                }
            }
        }
    }

    BottomArea {
        id: bottomArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ui.paneBottomMargin
        PushButton {
            id: generateButton
            objectName: "generateButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            text: operationModel.editMode ? qsTr("Modify") : qsTr("Generate")
            enabled: operationModel.mfgModel !== null && operationModel.mfgModel.generateEnabled
            ToolTip.visible: !enabled && hovered && ToolTip.text !== ""
            ToolTip.text: operationModel.mfgModel !== null ? operationModel.mfgModel.generateHint : ""
            onClicked: {
                if (!operationModel.run(operationModel.editMode))
                    return
                if (pane.presets)
                    pane.presets.saveLastUsedSettings()
                actionDialog.close()
            }
        }
    }

    // "Add": names a new preset.
    Window {
        id: addPresetWindow
        objectName: "addPresetWindow"
        flags: Qt.Dialog | Qt.FramelessWindowHint
        modality: Qt.ApplicationModal
        width: 360
        height: addColumn.implicitHeight + 2 * pane.margin + titleBar.height
        color: ui.paneBgColor

        onVisibleChanged: {
            if (!visible)
                return
            if (typeof actionDialog !== "undefined" && actionDialog) {
                x = actionDialog.x + (actionDialog.width - width) / 2
                y = actionDialog.y + (actionDialog.height - height) / 2
            }
            presetName.forceActiveFocus()
        }

        Rectangle {
            id: titleBar
            width: parent.width
            height: ui.paneSingleLineControlHeight + 8
            color: ui.titlePageColor
            Text {
                anchors.left: parent.left
                anchors.leftMargin: pane.margin
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Add Preset")
                color: ui.textColor
            }
            MouseArea {
                anchors.fill: parent
                onPressed: addPresetWindow.startSystemMove()
            }
            IconButton {
                objectName: "closeAddPreset"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                source: "qrc:/images/small_close.svg"
                onClicked: addPresetWindow.close()
            }
        }

        ColumnLayout {
            id: addColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: titleBar.bottom
            anchors.margins: pane.margin
            spacing: 14

            EditPaneText { text: qsTr("Preset name") }
            TTextInput {
                id: presetName
                objectName: "presetName"
                Layout.fillWidth: true
                z: 1
                onTextChanged: errorType = pane.presets ? pane.presets.isNameValid(text) : NameManager.ErrorType.None
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 10
                PushButton {
                    objectName: "cancelAddPreset"
                    text: qsTr("Cancel")
                    onClicked: addPresetWindow.close()
                }
                PushButton {
                    objectName: "okAddPreset"
                    text: qsTr("OK")
                    enabled: Number(presetName.errorType) === NameManager.ErrorType.None
                    onClicked: {
                        const row = pane.presets.addSettings(presetName.text)
                        if (row < 0)
                            return
                        presetList.currentIndex = row
                        addPresetWindow.close()
                    }
                }
            }
        }
    }
}
