import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.controller

// The open program files, one tab and one code editor each.
Rectangle {
    id: pane
    objectName: "ulvarDocsPane"
    color: ui.paneBgColor

    Component.onDestruction: openedDocsModel.clear()

    function editorAt(row) { return editors.itemAt(row) }
    // Kept by hand: the repeater's count changes before itemAt() returns the new editor.
    property var currentEditor: null
    function refreshCurrentEditor() {
        currentEditor = tabs.currentIndex >= 0 && tabs.currentIndex < editors.count ? editors.itemAt(tabs.currentIndex)
                                                                                     : null
    }
    // The debugger runs the task of the file in front.
    Binding {
        target: typeof controllerModel !== "undefined" ? controllerModel : null
        property: "debugTaskId"
        value: pane.currentEditor ? pane.currentEditor.taskId : 0
        when: !!pane.currentEditor
    }

    Connections {
        target: typeof controllerModel !== "undefined" ? controllerModel : null
        ignoreUnknownSignals: true
        function onDebugFailed(reason) { vtl.messageBox(reason).show() }
    }
    Shortcut {
        sequence: "Ctrl+F"
        enabled: !!pane.currentEditor
        onActivated: findPane.open(false)
    }
    Shortcut {
        sequence: "Ctrl+H"
        enabled: !!pane.currentEditor
        onActivated: findPane.open(true)
    }
    function nameAt(row) {
        return openedDocsModel.data(openedDocsModel.index(row, 0), 257)
    }
    function closeTab(row) {
        const editor = editorAt(row)
        if (editor)
            editor.onDestroyed()
        openedDocsModel.remove(row)
    }
    // Closes the tab at once when its edits are saved; otherwise asks first.
    function askToCloseTab(row) {
        if (!openedDocsModel.isModified(row)) {
            closeTab(row)
            return
        }
        askDialog.ask(row, function() { pane.closeTab(row) })
    }
    // The window asks this before the station or the window closes (or this
    // editor itself): one question per file with unsaved edits; `next` runs
    // unless the user cancels or a save fails.
    function askBeforeClosing(next) {
        askRows(openedDocsModel.modifiedRows(), 0, next)
    }
    function askRows(rows, at, next) {
        if (at >= rows.length) {
            next()
            return
        }
        openedDocsModel.currentIndex = rows[at]
        askDialog.ask(rows[at], function() { pane.askRows(rows, at + 1, next) })
    }
    // The files belong to the station: they close with it.
    function closeAll() {
        for (let row = openedDocsModel.rowCount() - 1; row >= 0; --row)
            closeTab(row)
    }

    Connections {
        target: typeof vtlstation !== "undefined" ? vtlstation : null
        ignoreUnknownSignals: true
        function onStationChanged() {
            if (!vtlstation.stationOpen)
                pane.closeAll()
        }
    }

    TabBar {
        id: tabs
        objectName: "ulvarDocsTabs"
        width: parent.width
        currentIndex: openedDocsModel.currentIndex
        onCurrentIndexChanged: {
            if (currentIndex !== openedDocsModel.currentIndex)
                openedDocsModel.currentIndex = currentIndex
            pane.refreshCurrentEditor()
        }

        Repeater {
            model: openedDocsModel
            TabButton {
                id: tab
                required property int index
                required property string name
                required property var obj
                objectName: "ulvarDocTab_" + name
                width: implicitWidth + 30
                text: name + (obj && !obj.isClean ? "*" : "")

                IconButton {
                    objectName: "ulvarDocClose_" + tab.name
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    fillParent: true
                    borderable: false
                    bgcolor: "transparent"
                    source: "qrc:/images/hide.svg"
                    tips: qsTr("Close")
                    onClicked: pane.askToCloseTab(tab.index)
                }
            }
        }
    }

    DebugView {
        id: debugBar
        anchors.top: tabs.bottom
        width: parent.width
        height: implicitHeight
        editor: pane.currentEditor
    }

    FindReplacePane {
        id: findPane
        anchors.top: debugBar.bottom
        width: parent.width
        height: visible ? implicitHeight : 0
        editor: pane.currentEditor
    }

    StackLayout {
        id: stack
        anchors.top: findPane.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        currentIndex: tabs.currentIndex

        Repeater {
            id: editors
            model: openedDocsModel
            onItemAdded: pane.refreshCurrentEditor()
            onItemRemoved: Qt.callLater(pane.refreshCurrentEditor)
            ScintillaItem {
                id: editor
                required property int index
                // The model's "path" role by way of `model`: a property of
                // that name here would hide the editor's own file path.
                required property var model
                required property int controller
                required property int task
                objectName: "ulvarDocEditor_" + index
                controllerId: controller
                taskId: task
                Component.onCompleted: {
                    editor.path = model.path
                    openedDocsModel.setData(openedDocsModel.index(index, 0), editor, 259)
                    if (typeof controllerModel !== "undefined")
                        editor.setBreakpointLines(controllerModel.breakpointLines(editor.taskId, editor.path))
                }
                // The debugger keeps the breakpoints the margin shows.
                onBreakpointsChanged: if (typeof controllerModel !== "undefined")
                                          controllerModel.setFileBreakpoints(editor.taskId, editor.path,
                                                                             editor.breakpointLines())
                onSaveFailed: (reason) => vtl.messageBox(qsTr("%1 could not be saved: %2").arg(editor.model.name)
                                                         .arg(reason)).show()

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: (mouse) => {
                        // The click never reaches the editor: "Set PP to Cursor" must act on the line clicked.
                        editor.placeCaretAt(mouse.x, mouse.y)
                        const menu = editMenu.createObject(editor)
                        menu.closed.connect(function() { menu.destroy() })
                        menu.popup()
                    }
                }

                property Component editMenu: Component {
                    TMenu {
                        objectName: "ulvarEditorMenu"
                        Action { text: qsTr("Undo"); onTriggered: editor.contextMenuClicked(ScintillaItem.Undo) }
                        Action { text: qsTr("Redo"); onTriggered: editor.contextMenuClicked(ScintillaItem.Redo) }
                        MenuSeparator {}
                        Action { text: qsTr("Cut"); onTriggered: editor.contextMenuClicked(ScintillaItem.Cut) }
                        Action { text: qsTr("Copy"); onTriggered: editor.contextMenuClicked(ScintillaItem.Copy) }
                        Action { text: qsTr("Paste"); onTriggered: editor.contextMenuClicked(ScintillaItem.Paste) }
                        Action { text: qsTr("Delete"); onTriggered: editor.contextMenuClicked(ScintillaItem.Delete) }
                        MenuSeparator {}
                        Action { text: qsTr("Select All"); onTriggered: editor.contextMenuClicked(ScintillaItem.SelectAll) }
                        MenuSeparator {}
                        Action {
                            text: qsTr("Toggle Breakpoint")
                            onTriggered: editor.toggleBreakpoint(editor.cursorPos.x)
                        }
                        Action {
                            text: qsTr("Run to Cursor")
                            enabled: debugBar.canStart
                            onTriggered: controllerModel.debugRunToCursor(editor.path, editor.cursorPos.x)
                        }
                        Action {
                            text: qsTr("Set PP to Cursor")
                            enabled: debugBar.halted
                            // The editor leaves the program pointer to the debugger.
                            onTriggered: {
                                editor.contextMenuClicked(ScintillaItem.SetPPtoCursor)
                                controllerModel.setProgramPointerTo(editor.path, editor.cursorPos.x)
                            }
                        }
                        Action {
                            text: qsTr("Add Watchpoint")
                            enabled: editor.checkSelForWatchpoint()
                            onTriggered: editor.contextMenuClicked(ScintillaItem.AddWatchpoint)
                        }
                    }
                }
            }
        }
    }

    // Save / Don't save / Cancel for one file with unsaved edits; `then`
    // runs after a save that worked or when the edits are dropped.
    Dialog {
        id: askDialog
        objectName: "ulvarDocAskDialog"
        property int row: -1
        property var then: null
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: qsTr("Unsaved program file")
        width: Math.min(460, (parent ? parent.width : 460) - 80)

        function ask(r, next) {
            row = r
            then = next
            open()
        }
        function finish(save) {
            const next = then
            const r = row
            then = null
            close()
            if (save && !openedDocsModel.save(r))
                return
            if (next)
                next()
        }

        Text {
            anchors.fill: parent
            color: ui.textColor
            font.pixelSize: ui.fontSize
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            text: qsTr("Save the changes to %1 before closing it?").arg(askDialog.row >= 0 ? pane.nameAt(askDialog.row) : "")
        }
        footer: DialogButtonBox {
            Button {
                objectName: "ulvarDocSaveButton"
                text: qsTr("Save")
                onClicked: askDialog.finish(true)
            }
            Button {
                objectName: "ulvarDocDiscardButton"
                text: qsTr("Don't save")
                onClicked: askDialog.finish(false)
            }
            Button {
                objectName: "ulvarDocCancelButton"
                text: qsTr("Cancel")
                onClicked: { askDialog.then = null; askDialog.close() }
            }
        }
    }
}
