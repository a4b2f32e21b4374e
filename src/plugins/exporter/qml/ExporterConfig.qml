import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Qt.labs.qmlmodels
import vantrel

// The settings of one export: the task, what goes into the program, and
// where the file goes.
Rectangle {
    id: pane
    objectName: "exporterConfig"
    // The plug-in object is the context property "exporter".
    readonly property var addon: typeof exporter !== "undefined" ? exporter : null
    readonly property var writer: addon ? addon.exporterModel : null

    implicitWidth: 600
    implicitHeight: 600
    color: ui.paneBgColor

    function showWarning(text) {
        vtl.messageBox(text).show()
    }
    function runExport() {
        writer.exportCode(generateBox.checked, exportSavePath.text)
        environment.lastSavedCodeFolder = exportSavePath.text
        actionDialog.close()
    }
    function accept() {
        if (!writer)
            return
        const error = environment.checkInput(exportFileName.text, writer.getExtension(), exportSavePath.text)
        switch (error) {
        case 0: runExport(); break
        case 1: showWarning(qsTr("File name cannot be empty, please input!")); break
        case 2: showWarning(qsTr("Path cannot be empty, please input!")); break
        case 3:
            vtl.messageBox(qsTr("The file already exists. Are you sure you want to replace it?"))
                .setButtons(0x4000 | 0x10000).onYes(function() { pane.runExport() }).show()
            break
        default: showWarning(qsTr("The folder name is invalid!"))
        }
    }

    // Closing the dialog in any way lets the writer go.
    Component.onDestruction: if (addon) addon.language = ""

    Connections {
        target: pane.writer ? pane.writer : null
        ignoreUnknownSignals: true
        function onExporterLayoutChanged() { tree.expandRecursively() }
        function onExportFailed(message) { vtl.messageBox(qsTr("Export failed: %1").arg(message)).show() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        ListBox {
            id: taskList
            objectName: "exportTaskList"
            Layout.fillWidth: true
            model: TaskListModel {}
            textRole: "display"
            valueRole: "id"
            onCurrentValueChanged: {
                if (!pane.writer || currentValue === undefined)
                    return
                pane.writer.taskId = currentValue
                actionDialog.title = qsTr("Code export settings: ") + currentText
            }
            Component.onCompleted: if (count > 0 && currentIndex < 0) currentIndex = 0
        }

        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: ui.tableHeaderHeightShort
            spacing: tree.columnSpacing
            // The last, empty cell carries the header colour to the right edge.
            clip: true
            Repeater {
                model: [[qsTr("Name"), 350], [qsTr("Synchronize"), 100], [qsTr("Target Var"), 100]]
                HeaderLabel {
                    width: modelData[1]
                    text: modelData[0]
                }
            }
            HeaderLabel { width: parent.width }
        }

        TTreeView {
            id: tree
            objectName: "exportTree"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: pane.writer
            autoExpanded: true
            clip: true
            columnSpacing: 1
            columnWidthProvider: function(c) { return c === 0 ? 350 : 100 }
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            delegate: DelegateChooser {
                DelegateChoice {
                    column: 0
                    TTreeViewDelegate {
                        id: nameCell
                        renameEnabled: false
                        // The current row stands out; a selection has no colour of its own here.
                        background: Rectangle { color: nameCell.current ? "#6B6B6B" : "#454545" }
                    }
                }
                DelegateChoice {
                    column: 1
                    TTreeViewCheckBoxDelegate {
                        id: syncCell
                        required property bool current
                        objectName: "synchronize_" + row
                        color: current ? "#6B6B6B" : "#454545"
                        onClicked: {
                            const state = checkState
                            if (model.id)
                                pane.writer.setCheckStateRecursively(model.id, state)
                            else
                                pane.writer.setCheckStateRecursivelyByType(model.type, pane.writer.taskId, state)
                        }
                    }
                }
                DelegateChoice {
                    column: 2
                    TTreeViewCheckBoxDelegate {
                        required property bool current
                        objectName: "targetVar_" + row
                        tristate: false
                        color: current ? "#6B6B6B" : "#454545"
                        onClicked: model.checkstate = checkState
                    }
                }
            }
        }

        CheckBox {
            id: generateBox
            objectName: "generateNewFiles"
            text: qsTr("Generate New Files")
            checked: true
        }
        GridLayout {
            id: fileControls
            Layout.fillWidth: true
            columns: 3
            enabled: generateBox.checked
            readonly property string offTip:
                qsTr("Generate New Files is off: the program is printed to the standard output, no file is written")
            Label { text: qsTr("File Name"); color: ui.textColor }
            TextField {
                id: exportFileName
                objectName: "exportFileName"
                Layout.fillWidth: true
                Layout.columnSpan: 2
                text: pane.writer ? pane.writer.baseFileName : ""
                onTextEdited: if (pane.writer) pane.writer.baseFileName = text
                ToolTip.visible: hovered && !enabled
                ToolTip.text: fileControls.offTip
            }
            Label { text: qsTr("Save Path"); color: ui.textColor }
            TextField {
                id: exportSavePath
                objectName: "exportSavePath"
                Layout.fillWidth: true
                text: environment.lastSavedCodeFolder
                ToolTip.visible: hovered && !enabled
                ToolTip.text: fileControls.offTip
            }
            Button {
                objectName: "exportBrowse"
                text: qsTr("Browse")
                onClicked: folderDialog.open()
                ToolTip.visible: hovered && !enabled
                ToolTip.text: fileControls.offTip
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                id: exportOk
                objectName: "exportOk"
                text: qsTr("OK")
                onClicked: pane.accept()
            }
            Button {
                id: exportCancel
                objectName: "exportCancel"
                text: qsTr("Cancel")
                onClicked: actionDialog.close()
            }
        }
    }

    FolderDialog {
        id: folderDialog
        currentFolder: environment.urlFromLocalPath(exportSavePath.text)
        onAccepted: exportSavePath.text = environment.urlToLocalPath(selectedFolder)
    }
}
