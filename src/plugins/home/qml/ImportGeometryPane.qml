import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import vantrel
import plugin.home

// Imports STEP, IGES and STL files into the station, each at its own pose or
// all at one, as one undo step. While a run goes on the pane and the main
// window stay disabled; afterwards each row shows how its file fared.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "importGeometryPane"

    implicitWidth: 440
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    property int selectedRow: -1
    property bool running: false
    property bool finished: false
    // Row index -> "loading", "succeeded" or "failed".
    property var statuses: ({})

    readonly property var statusImages: ({
        "loading": "qrc:/images/loading.gif",
        "succeeded": "qrc:/images/green_checkmark.svg",
        "failed": "qrc:/images/code_error_high.svg"
    })

    function setStatus(index, status) {
        const next = Object.assign({}, statuses)
        next[index] = status
        statuses = next
    }
    // What the file dialog's acceptance does.
    function addFiles(urls) {
        importModel.geometryList.addUrls(urls)
        if (urls.length > 0) {
            environment.lastOpenedGeometryFolder = String(fileDialog.currentFolder)
            selectRow(0)
        }
    }
    function selectRow(row) {
        selectedRow = row
        if (row >= 0 && !uniformPose.checked) {
            const index = importModel.geometryList.index(row, 0)
            poseEditor.setPos(importModel.geometryList.data(index, 258 /* pos */))
            poseEditor.setQuaternion(importModel.geometryList.data(index, 259 /* rot */))
        }
    }
    function storePose() {
        if (uniformPose.checked)
            importModel.geometryList.setUniformPose(poseEditor.pos, poseEditor.quaternion)
        else if (selectedRow >= 0) {
            importModel.geometryList.setPosAt(selectedRow, poseEditor.pos)
            importModel.geometryList.setRotAt(selectedRow, poseEditor.quaternion)
        }
    }
    // While a run goes on the dialog cannot close and the main window takes
    // no input.
    function lockWindows(locked) {
        const dialog = typeof actionDialog !== "undefined" ? actionDialog : null
        if (!dialog)
            return
        dialog.allowClose = !locked
        if (dialog.transientParent && dialog.transientParent.contentItem)
            dialog.transientParent.contentItem.enabled = !locked
    }
    function startImport() {
        storePose()
        running = true
        statuses = ({})
        lockWindows(true)
        importModel.import()
    }

    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Import Geometry"))

    ImportGeometryModel {
        id: importModel
        onLoadStarted: index => pane.setStatus(index, "loading")
        onLoadSucceeded: index => pane.setStatus(index, "succeeded")
        onLoadFailed: index => pane.setStatus(index, "failed")
        onGeometryImported: {
            if (!pane.running)
                return
            pane.running = false
            pane.finished = true
            pane.lockWindows(false)
        }
    }
    PoseEditorModel { id: poseModel }

    FileDialog {
        id: fileDialog
        objectName: "geometryFileDialog"
        title: qsTr("Select geometry files")
        fileMode: FileDialog.OpenFiles
        nameFilters: [qsTr("All (*.step *.STEP *.stp *.STP *.igs *.IGS *.iges *.IGES *.stl *.STL)"),
                      qsTr("STEP Files (*.step *.STEP *.stp *.STP)"),
                      qsTr("IGES Files (*.igs *.IGS *.iges *.IGES)"),
                      qsTr("STL Files (*.stl *.STL)")]
        onAccepted: pane.addFiles(selectedFiles)
    }

    component Label: EditPaneText {
        height: ui.paneSingleLineControlHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin
        enabled: !pane.running

        Row {
            spacing: 8
            visible: !pane.finished
            PushButton {
                objectName: "addGeometryButton"
                text: qsTr("Add")
                onClicked: {
                    // The folder of the last geometry files, else the stations' folder.
                    fileDialog.currentFolder = environment.lastOpenedGeometryFolder !== ""
                            ? environment.lastOpenedGeometryFolder : "file://" + vtlstation.workspaceFolder
                    fileDialog.open()
                }
            }
            PushButton {
                objectName: "removeGeometryButton"
                text: qsTr("Remove")
                enabled: pane.selectedRow >= 0
                ToolTip.visible: hovered && !enabled
                ToolTip.text: pane.running ? qsTr("The geometry is being imported")
                                           : qsTr("Select a file in the list first")
                onClicked: {
                    importModel.geometryList.removeAt(pane.selectedRow)
                    pane.selectedRow = Math.min(pane.selectedRow, importModel.geometryList.count - 1)
                }
            }
        }
        Rectangle {
            width: content.width
            height: Math.max(3, Math.min(importModel.geometryList.count, 6)) * 26 + 2
            color: ui.paneControlColor
            border.color: ui.borderColor
            ListView {
                id: fileList
                objectName: "geometryFileList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: importModel.geometryList
                delegate: Rectangle {
                    required property int index
                    required property url url
                    objectName: "geometryFileRow"
                    width: fileList.width
                    height: 26
                    color: index === pane.selectedRow ? ui.selectionColor : "transparent"
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 6
                        anchors.right: statusImage.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: environment.getFileName(url)
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: ui.contentTextColor
                    }
                    AnimatedImage {
                        id: statusImage
                        objectName: "geometryFileStatus"
                        readonly property string status: pane.statuses[index] !== undefined ? pane.statuses[index] : ""
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        source: status !== "" ? pane.statusImages[status] : ""
                        playing: status === "loading"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: pane.selectRow(index)
                    }
                }
            }
        }
        CheckBox {
            id: uniformPose
            objectName: "uniformPoseCheck"
            visible: importModel.geometryList.count >= 2 && !pane.finished
            text: qsTr("Use uniform pose for all geometries")
            onToggled: if (checked) pane.storePose()
        }
        PoseEditor {
            id: poseEditor
            objectName: "geometryPoseEditor"
            visible: !pane.finished
            width: content.width
            model: poseModel
            onPosChanged: pane.storePose()
            onQuaternionChanged: pane.storePose()
        }
        Label {
            visible: !pane.finished
            font.bold: true
            text: qsTr("Mesh Parameters")
        }
        Row {
            visible: !pane.finished
            spacing: 8
            Label { width: 140; text: qsTr("Linear Deflection") }
            NumberInput {
                objectName: "linearDeflectionInput"
                width: content.width - 148
                minValue: 0
                maxValue: 100000
                maxDecimals: 2
                bindingValue: String(importModel.linearDeflection)
                onEditingFinished: importModel.linearDeflection = Number(text.replace(",", "."))
            }
        }
        Row {
            visible: !pane.finished
            spacing: 8
            Label { width: 140; text: qsTr("Angular Deflection") }
            NumberInput {
                objectName: "angularDeflectionInput"
                width: content.width - 148
                minValue: 0
                maxValue: 100000
                maxDecimals: 2
                bindingValue: String(importModel.angularDeflection)
                onEditingFinished: importModel.angularDeflection = Number(text.replace(",", "."))
            }
        }
        CheckBox {
            objectName: "singleBodyCheck"
            visible: !pane.finished
            text: qsTr("Import Part as Single Body")
            checked: importModel.singleBody
            onToggled: importModel.singleBody = checked
        }
        BottomArea {
            // The foot spans the whole pane; its row keeps the pane's margin.
            x: -content.x
            width: pane.width
            Item {
                Layout.fillWidth: true
                Layout.rightMargin: ui.paneRightMargin
                implicitHeight: importButton.height
                PushButton {
                    id: importButton
                    objectName: "importGeometryButton"
                    anchors.right: parent.right
                    text: pane.finished ? qsTr("OK") : qsTr("Import")
                    enabled: pane.finished || importModel.geometryList.count > 0
                    ToolTip.visible: hovered && !enabled
                    ToolTip.text: pane.running ? qsTr("The geometry is being imported")
                                               : qsTr("Add a geometry file first")
                    onClicked: {
                        if (pane.finished)
                            signalAssistant.closeActionDialog()
                        else
                            pane.startImport()
                    }
                }
            }
        }
    }
}
