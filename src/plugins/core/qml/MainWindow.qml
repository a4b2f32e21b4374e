import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQml.Models

// The workstation's main root. Everything in it comes from the core
// plug-in's models (`vtlcore`), filled by the plug-ins as they load.
ApplicationWindow {
    id: root
    objectName: "mainWindow"
    // The core plug-in shows the window once the platform's OpenGL is
    // ready for it; its objects are made meanwhile.
    visible: false
    width: vtlcore.windowWidth
    height: vtlcore.windowHeight
    minimumWidth: 480
    minimumHeight: 320
    // " *" marks changes not saved yet.
    title: vtlstation.stationOpen
           ? vtlcore.productName + " - " + vtlstation.stationName + (vtlstation.modified ? " *" : "")
           : vtlcore.productName
    color: ui.backgroundColor
    font.family: ui.fontFamily
    font.pixelSize: ui.fontSize

    palette.window: ui.backgroundColor
    palette.windowText: ui.textColor
    palette.base: ui.panelColor
    palette.alternateBase: ui.panelAltColor
    palette.text: ui.textColor
    palette.button: ui.panelAltColor
    palette.buttonText: ui.textColor
    palette.highlight: ui.accentColor
    palette.highlightedText: "#ffffff"
    palette.mid: ui.borderColor
    palette.dark: ui.headerColor
    palette.light: ui.hoverColor
    palette.toolTipBase: ui.panelAltColor
    palette.toolTipText: ui.textColor
    palette.placeholderText: ui.textDimColor

    // Station commands run as named actions; each reports its own failure
    // (status bar and error dialog) and returns whether it succeeded.
    function newStation() { runAfterClosing(function() { root.made(newStationDialogLoader).open() }) }
    function openStation() {
        runAfterClosing(function() {
            const dialog = fileDialog("openStationDialog")
            if (dialog)
                dialog.open()
        })
    }
    function saveStation() { return vtl.invoke("saveStation") === true }
    function saveStationAs() {
        // Always in the station's folder, whatever an earlier attempt left.
        // A previous answer without its folder would make the dialog open in
        // the program's working directory.
        const dialog = fileDialog("saveStationAsDialog")
        if (!dialog)
            return
        const folder = "file://" + vtlstation.stationFolder
        dialog.selectedFile = vtlstation.stationFile !== "" ? "file://" + vtlstation.stationFile : ""
        dialog.currentFolder = folder
        dialog.open()
        dialog.currentFolder = folder
    }
    function closeStation() { runAfterClosing(function() {}) }

    // Asks the editors about their unsaved work, then whether to save the open
    // station before it is closed when it has unsaved changes, closes it and
    // then runs `next`; with no station open, runs `next` at once.
    function runAfterClosing(next) {
        askEditors(0, function() { root.closeStationThen(next) })
    }
    function closeStationThen(next) {
        if (!vtlstation.stationOpen) {
            next()
            return
        }
        if (!vtlstation.isModified()) {
            if (vtl.invoke("closeStation") === true)
                next()
            return
        }
        const dialog = made(closeStationDialogLoader)
        dialog.next = next
        dialog.open()
    }

    // An editor with unsaved work of its own (program files, say) offers
    // `askBeforeClosing(next)`: it asks the user and runs `next` unless the
    // user cancelled. Every such editor is asked in turn, from `from` on.
    function askEditors(from, next) {
        for (let i = from; i < editorLoaders.count; ++i) {
            const loader = editorLoaders.itemAt(i)
            if (loader && loader.item && typeof loader.item.askBeforeClosing === "function") {
                loader.item.askBeforeClosing(function() { root.askEditors(i + 1, next) })
                return
            }
        }
        next()
    }
    function closeEditor(index, title) {
        const loader = editorLoaders.itemAt(index)
        if (loader && loader.item && typeof loader.item.askBeforeClosing === "function")
            loader.item.askBeforeClosing(function() { vtlcore.removeEditor(title) })
        else
            vtlcore.removeEditor(title)
    }

    // Opens a station file, first asking whether to recover a newer autosave.
    function openStationFile(file) {
        if (vtlstation.hasNewerAutosave(file)) {
            const dialog = made(recoverDialogLoader)
            dialog.file = file
            dialog.open()
            return
        }
        vtl.invoke("openStation", [file, false])
    }

    // Saves as the file a save dialog answered, asking before replacing one.
    function saveStationAsFile(selected, folder) {
        const file = vtlstation.saveAsFile(selected, folder)
        if (file === "") {
            vtl.invoke("saveStationAs", [selected, false])
            return
        }
        if (file !== vtlstation.stationFile && vtlstation.fileExists(file)) {
            made(replaceDialogLoader).ask(file, function() { vtl.invoke("saveStationAs", [file, true]) })
            return
        }
        vtl.invoke("saveStationAs", [file, false])
    }

    // Qt's own file dialogs (6.4) neither accept a typed name on Enter nor
    // enable their button before the name is committed, and draw their path
    // bar light on white: mended here once a dialog is shown.
    function firstItem(item, test) {
        if (!item || !item.visible)
            return null
        if (test(item))
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = firstItem(item.children[i], test)
            if (found)
                return found
        }
        return null
    }
    // Returns whether the dialog's items were there to mend.
    function adaptFileDialog(dialog) {
        if (!dialog.visible)
            return true
        const bar = firstItem(root.contentItem.parent, function(item) {
            return String(item).startsWith("FolderBreadcrumbBar")
        })
        if (bar && bar.background) {
            bar.background.color = ui.panelAltColor
            bar.background.border.color = ui.borderColor
        }
        const field = firstItem(root.contentItem.parent, function(item) { return item.objectName === "fileNameTextField" })
        if (!bar)
            return false
        if (!field || dialog.nameField === field)
            return true
        dialog.nameField = field
        // A plain name is handed over as it is typed, so the button works; a
        // path would make the dialog wander through its folders.
        field.textEdited.connect(function() {
            dialog.typed = [field.text.trim(), dialog.currentFolder]
            if (field.text.indexOf("/") < 0)
                field.editingFinished()
            else
                root.enableAcceptButton(dialog, field.text.trim() !== "")
        })
        // Enter takes what was typed, in the folder shown while typing (the
        // dialog itself has rewritten both by now).
        field.accepted.connect(function() {
            const typed = dialog.typed
            dialog.typed = null
            if (!dialog.visible || !typed || typed[0] === "" || !dialog.typedNameAccepted)
                return
            dialog.close()
            dialog.typedNameAccepted(typed[0], typed[1])
        })
        return true
    }
    // A path typed into the name field makes Qt's button no use: it stays
    // disabled, or joins even a full path to the folder shown.
    function enableAcceptButton(dialog, on) {
        // The dialog's own button: the nearest one around its name field.
        const isAccept = function(item) { return item.text === dialog.acceptLabel && item.autoExclusive !== undefined }
        for (let around = dialog.nameField; around; around = around.parent) {
            const button = firstItem(around, isAccept)
            if (button) {
                button.enabled = on
                return
            }
        }
    }
    // What was typed into the dialog's name field, with the folder shown
    // then, when the dialog's answer came from it; null after a pick of
    // another file.
    function typedName(dialog, selected) {
        const typed = dialog.typed
        if (!typed || typed[0] === "")
            return null
        const chosen = vtlstation.toLocalPath(selected)
        return chosen.endsWith(typed[0]) || chosen.endsWith(typed[0] + "." + vtlstation.fileExtension) ? typed : null
    }
    // The dialog's items appear only once it has opened.
    Timer {
        id: fileDialogAdapter
        property var dialog: null
        property int tries: 0
        interval: 20
        repeat: true
        onTriggered: {
            if (root.adaptFileDialog(dialog) || ++tries > 50)
                stop()
        }
        function adapt(target) {
            dialog = target
            tries = 0
            restart()
        }
    }

    property bool quitConfirmed: false
    property bool closeWhenOpened: false
    onClosing: function(close) {
        // The window goes once the station being opened is open, and asks
        // then as for any open station.
        if (vtlstation.opening) {
            close.accepted = false
            root.closeWhenOpened = true
            return
        }
        if (vtlstation.stationOpen && !quitConfirmed) {
            close.accepted = false
            // Closing again from inside this handler is ignored by the window
            // (a station closed without a question gets here at once): later.
            runAfterClosing(function() { root.quitConfirmed = true; Qt.callLater(function() { root.close() }) })
        }
    }

    Shortcut { sequences: [StandardKey.New]; enabled: !vtlstation.opening; onActivated: root.newStation() }
    Shortcut { sequences: [StandardKey.Open]; enabled: !vtlstation.opening; onActivated: root.openStation() }
    Shortcut { sequences: [StandardKey.Save]; enabled: vtlstation.stationOpen; onActivated: root.saveStation() }
    Shortcut { sequences: [StandardKey.Undo]; enabled: vtl.canUndo; onActivated: vtl.undo() }
    Shortcut { sequences: [StandardKey.Redo, "Ctrl+Y"]; enabled: vtl.canRedo; onActivated: vtl.redo() }
    // Not every platform theme binds Save As to a key.
    Shortcut {
        sequences: [StandardKey.SaveAs, "Ctrl+Shift+S"]
        enabled: vtlstation.stationOpen
        onActivated: root.saveStationAs()
    }

    // Text that a pane copied for another to paste; empty when nothing is.
    property string copiedText: ""

    // Id of the activity whose pane is open; empty when none is.
    property string activeActivity: ""
    property int currentPanel: 0

    // The file menu's entries. Automation clients find them by the id
    // "fileMenuPane_MenuItem"; a file gives an id once, so each entry is an
    // instance of this component, with a context (and the id) of its own.
    readonly property var fileEntries: [
        { text: qsTr("Create new station"), needsStation: false, run: function() { root.newStation() } },
        { text: qsTr("Open station"), needsStation: false, run: function() { root.openStation() } },
        { text: qsTr("Save station"), needsStation: true, run: function() { root.saveStation() } },
        { text: qsTr("Save station as"), needsStation: true, run: function() { root.saveStationAs() } },
        { text: qsTr("Close station"), needsStation: true, run: function() { root.closeStation() } }
    ]
    Component {
        id: fileEntry
        WindowMenuItem {
            id: fileMenuPane_MenuItem
            required property var modelData
            objectName: "fileMenuPane_MenuItem"
            text: modelData.text
            enabled: !modelData.needsStation || vtlstation.stationOpen
            onTriggered: modelData.run()
        }
    }

    header: Rectangle {
        implicitHeight: titleRow.height + (toolGroupArea.visible ? toolGroupArea.height : 0) + 1
        color: ui.headerColor

        RowLayout {
            id: titleRow
            width: parent.width
            height: ui.titleBarHeight
            spacing: 0

            WindowToolButton {
                id: fileMenuButton
                objectName: "fileMenuButton"
                Layout.leftMargin: 4
                Layout.preferredHeight: titleRow.height
                Layout.maximumHeight: titleRow.height
                text: qsTr("File")
                font.pixelSize: ui.smallFontSize
                onClicked: root.made(fileMenu).open()
                // Made on the first click, then kept.
                Loader {
                    id: fileMenu
                    active: false
                    sourceComponent: Menu {
                        id: fileMenuPane
                        objectName: "fileMenuPane"
                        y: fileMenuButton.height
                        Instantiator {
                            model: root.fileEntries
                            delegate: fileEntry
                            onObjectAdded: function(index, entry) { fileMenuPane.insertItem(index, entry) }
                            onObjectRemoved: function(index, entry) { fileMenuPane.removeItem(entry) }
                        }
                    }
                }
            }
            // The first step of every session, always at hand beside the menu.
            Repeater {
                model: root.fileEntries.slice(0, 1)
                delegate: fileEntry
            }
            PushButton {
                id: saveStationButton
                objectName: "saveStationButton"
                Layout.preferredHeight: titleRow.height
                Layout.maximumHeight: titleRow.height
                flat: true
                font.pixelSize: ui.smallFontSize
                text: qsTr("Save")
                enabled: vtlstation.stationOpen
                onClicked: root.saveStation()
            }
            WindowToolButton {
                objectName: "undoButton"
                Layout.preferredHeight: titleRow.height
                Layout.maximumHeight: titleRow.height
                text: qsTr("Undo")
                font.pixelSize: ui.smallFontSize
                enabled: vtl.canUndo
                onClicked: vtl.undo()
            }
            WindowToolButton {
                objectName: "redoButton"
                Layout.preferredHeight: titleRow.height
                Layout.maximumHeight: titleRow.height
                text: qsTr("Redo")
                font.pixelSize: ui.smallFontSize
                enabled: vtl.canRedo
                onClicked: vtl.redo()
            }
            PlainLabel {
                Layout.leftMargin: 12
                Layout.rightMargin: 16
                text: vtlcore.productName
                color: ui.accentHoverColor
                font.bold: true
                font.pixelSize: ui.titleFontSize
            }
            Row {
                objectName: "toolGroupBar"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                clip: true
                Repeater {
                    model: vtlcore.toolGroups
                    FlatTab {
                        // Automation clients find the tool-group tabs by this id.
                        id: menuTabButton
                        objectName: "toolGroupTab_" + model.id
                        text: model.title
                        current: index === vtlcore.currentToolGroup
                        onClicked: vtlcore.currentToolGroup = index
                        // The group's own menu: new groups, its tools, deleting it.
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: root.openToolGroupMenu(model.id, menuTabButton)
                        }
                    }
                }
            }
            WindowToolButton {
                objectName: "optionsButton"
                Layout.preferredHeight: titleRow.height
                Layout.maximumHeight: titleRow.height
                visible: vtlcore.optionPages.count > 0
                text: qsTr("Options")
                font.pixelSize: ui.smallFontSize
                onClicked: root.made(optionsDialogLoader).open()
            }
            // Closes as the window's own close does, asking about unsaved work first.
            PushButton {
                id: closeWindowButton
                objectName: "closeWindowButton"
                Layout.preferredHeight: titleRow.height
                Layout.maximumHeight: titleRow.height
                flat: true
                font.pixelSize: ui.smallFontSize
                text: qsTr("Close")
                onClicked: root.close()
            }
        }

        Rectangle {
            id: toolGroupArea
            objectName: "toolGroupArea"
            anchors.top: titleRow.bottom
            width: parent.width
            height: ui.toolGroupHeight
            visible: vtlcore.toolGroups.count > 0
            color: ui.panelColor
            // A right click beside the tools opens the current group's menu.
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: eventPoint => {
                    const row = vtlcore.currentToolGroup
                    if (row >= 0)
                        root.openToolGroupMenu(vtlcore.toolGroups.data(vtlcore.toolGroups.index(row, 0), 257),
                                               toolGroupArea)
                }
            }
            Repeater {
                model: vtlcore.toolGroups
                // Only the shown group's bar is built with the window; another
                // is built the first time its group is shown, then kept.
                Loader {
                    readonly property bool shown: index === vtlcore.currentToolGroup
                    anchors.fill: parent
                    visible: shown
                    active: false
                    onShownChanged: if (shown) active = true
                    Component.onCompleted: if (shown) active = true
                    source: model.url
                    // The core's bar shows the group it was loaded for.
                    onLoaded: if ("groupId" in item) item.groupId = model.id
                }
            }
        }
        Separator {
            anchors.bottom: parent.bottom
            width: parent.width
        }
    }

    RowLayout {
        id: mainRect
        // Whether the file page covers the window's content.
        property bool filePageOpened: false
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "activityBar"
            Layout.fillHeight: true
            Layout.preferredWidth: ui.activityBarWidth
            color: ui.headerColor
            Column {
                width: parent.width
                topPadding: 4
                spacing: 2
                Repeater {
                    model: vtlcore.activities
                    AbstractButton {
                        id: activityButton
                        objectName: "activityButton_" + model.id
                        property bool current: root.activeActivity === model.id
                        width: parent.width
                        height: width
                        hoverEnabled: true
                        onClicked: root.activeActivity = current ? "" : model.id
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: model.title
                        contentItem: Item {
                            Image {
                                id: activityIcon
                                anchors.centerIn: parent
                                source: model.iconUrl
                                sourceSize: Qt.size(ui.iconSize, ui.iconSize)
                                opacity: activityButton.current || activityButton.hovered ? 1.0 : 0.65
                            }
                            PlainLabel {
                                anchors.centerIn: parent
                                visible: activityIcon.status !== Image.Ready
                                text: model.title.length > 0 ? model.title.charAt(0).toUpperCase() : "?"
                                font.pixelSize: ui.titleFontSize
                                font.bold: true
                                color: activityButton.current ? ui.textColor : ui.textDimColor
                            }
                        }
                        background: Rectangle {
                            color: activityButton.current ? ui.panelColor
                                                          : (activityButton.hovered ? ui.hoverColor : "transparent")
                            Rectangle {
                                width: 2
                                height: parent.height
                                color: ui.accentColor
                                visible: activityButton.current
                            }
                        }
                    }
                }
            }
        }
        Separator { Layout.fillHeight: true }

        Rectangle {
            objectName: "sidePane"
            visible: root.activeActivity !== ""
            Layout.fillHeight: true
            Layout.preferredWidth: ui.sidePaneWidth
            color: ui.panelColor
            Repeater {
                model: vtlcore.activities
                // Built the first time its activity opens, then kept. The
                // core's layout tree is built with the window: it opens the
                // rows that are there when a station first fills it.
                Loader {
                    id: activityPane
                    required property var model
                    readonly property bool shown: model.id === root.activeActivity
                    property bool opened: model.id === "core.layout"
                    onShownChanged: if (shown) opened = true
                    anchors.fill: parent
                    visible: shown
                    active: shown || opened
                    sourceComponent: ColumnLayout {
                        spacing: 0
                        PaneHeader {
                            Layout.fillWidth: true
                            text: activityPane.model.title
                            closable: true
                            onCloseRequested: root.activeActivity = ""
                        }
                        Loader {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            source: activityPane.model.url
                        }
                    }
                }
            }
        }
        Separator {
            Layout.fillHeight: true
            visible: root.activeActivity !== ""
        }

        SplitView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Vertical

            handle: Rectangle {
                implicitHeight: 4
                color: SplitHandle.pressed || SplitHandle.hovered ? ui.accentColor : ui.borderColor
            }

            ColumnLayout {
                objectName: "editorArea"
                SplitView.fillHeight: true
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 30
                    visible: vtlcore.editors.count > 0
                    color: ui.headerColor
                    Row {
                        height: parent.height
                        Repeater {
                            model: vtlcore.editors
                            FlatTab {
                                text: model.title
                                closable: true
                                current: index === vtlcore.currentEditor
                                onClicked: vtlcore.currentEditor = index
                                onCloseRequested: root.closeEditor(index, model.title)
                            }
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: ui.viewportColor
                    gradient: vtlcore.editors.count > 0 ? null : viewportGradient

                    Gradient {
                        id: viewportGradient
                        GradientStop { position: 0.0; color: Qt.lighter(ui.viewportColor, 1.25) }
                        GradientStop { position: 1.0; color: ui.viewportColor }
                    }
                    PlainLabel {
                        anchors.centerIn: parent
                        visible: vtlcore.editors.count === 0
                        text: vtlcore.productName
                        font.pixelSize: 28
                        font.bold: true
                        color: ui.borderColor
                    }
                    // The 3D view, behind the editors; it shows the station once loaded.
                    // Hidden while an editor covers it, so that it neither draws
                    // nor takes the clicks that fall through the editor.
                    Loader {
                        objectName: "stationViewLoader"
                        anchors.fill: parent
                        visible: vtlcore.currentEditor < 0 || vtlcore.currentEditor >= vtlcore.editors.count
                        source: "qrc:/vtlgui/StationView.qml"
                    }
                    // Its info box, from the widget module like the action dialogs.
                    Loader {
                        objectName: "infoBoxLoader"
                        anchors.fill: parent
                        source: "qrc:/core/ViewInfoBox.qml"
                    }
                    Repeater {
                        id: editorLoaders
                        model: vtlcore.editors
                        Loader {
                            anchors.fill: parent
                            visible: index === vtlcore.currentEditor
                            Component.onCompleted: setSource(model.url, model.properties)
                        }
                    }
                }
            }

            ColumnLayout {
                id: bottomPane
                objectName: "panelArea"
                visible: vtlcore.panels.count > 0
                SplitView.preferredHeight: ui.panelHeight
                SplitView.minimumHeight: 60
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 30
                    color: ui.headerColor
                    Row {
                        height: parent.height
                        Repeater {
                            model: vtlcore.panels
                            FlatTab {
                                text: model.title
                                current: index === root.currentPanel
                                onClicked: root.currentPanel = index
                            }
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: ui.panelColor
                    Repeater {
                        model: vtlcore.panels
                        // Built when first shown, then kept: building every
                        // hidden panel at start-up held back the first frame.
                        Loader {
                            anchors.fill: parent
                            visible: index === root.currentPanel
                            readonly property bool current: index === root.currentPanel
                            property bool shown: false
                            onCurrentChanged: if (current) shown = true
                            Component.onCompleted: shown = current
                            active: shown || current
                            source: model.url
                        }
                    }
                }
            }
        }

        Separator {
            Layout.fillHeight: true
            visible: rightPane.visible
        }
        ColumnLayout {
            id: rightPane
            objectName: "rightPane"
            visible: vtlcore.rightPaneUrl !== ""
            Layout.fillHeight: true
            Layout.fillWidth: false
            Layout.preferredWidth: ui.rightPaneWidth
            spacing: 0
            PaneHeader {
                Layout.fillWidth: true
                text: vtlcore.rightPaneTitle
                closable: true
                onCloseRequested: vtlcore.closeRightPane()
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: ui.panelColor
                Loader {
                    anchors.fill: parent
                    source: vtlcore.rightPaneUrl
                }
            }
        }
    }

    footer: Rectangle {
        objectName: "statusBar"
        implicitHeight: ui.statusBarHeight
        color: ui.headerColor
        Separator {
            anchors.top: parent.top
            width: parent.width
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 12
            PlainLabel {
                objectName: "statusMessage"
                Layout.fillWidth: true
                text: vtlcore.message
                font.pixelSize: ui.smallFontSize
                color: ui.textDimColor
            }
            PlainLabel {
                objectName: "statusNote"
                visible: vtlstation.note !== ""
                text: vtlstation.note
                font.pixelSize: ui.smallFontSize
                color: ui.disabledTextColor
            }
            Repeater {
                model: vtlcore.statusControls
                Loader {
                    Layout.fillHeight: true
                    source: model.url
                }
            }
            PlainLabel {
                visible: vtlcore.eulerFormat !== ""
                text: qsTr("Euler: %1").arg(vtlcore.eulerFormat)
                font.pixelSize: ui.smallFontSize
                color: ui.textDimColor
            }
        }
    }

    // The two floating windows the action panes open in: the second serves
    // panes opened from a pane that stays open in the first. Panes reach them
    // by these names. Windows of their own, they are made when a pane is
    // first asked for (made with the main window, they held back its first
    // frame); until then each name stands for a closed dialog that makes them
    // and passes the request on. They come from the widget module; a program
    // run without it still gets its window.
    readonly property var actionDialog: actionDialogs.item ? actionDialogs.item.main : actionDialogStandIn
    readonly property var childActionDialog: actionDialogs.item ? actionDialogs.item.child : childActionDialogStandIn
    Loader {
        id: actionDialogs
        active: false
        source: "qrc:/core/ActionDialogs.qml"
    }
    ActionDialogStandIn { id: actionDialogStandIn; name: "main"; dialogs: actionDialogs }
    ActionDialogStandIn { id: childActionDialogStandIn; name: "child"; dialogs: actionDialogs }
    // The model library's galleries, opened by the "Home" tools.
    Loader {
        id: libraryGallery
        active: false
        source: "qrc:/core/LibraryGallery.qml"
    }
    Connections {
        target: vtlcore
        function onGalleryRequested(kind) {
            if (kind === "userLibrary") {
                const dialog = root.fileDialog("userLibraryDialog")
                if (dialog)
                    dialog.open()
                return
            }
            libraryGallery.active = true
            if (libraryGallery.item)
                libraryGallery.item.show(kind)
        }
    }
    // The tool groups' menu and the dialogs that make and arrange them, made
    // when a menu is first asked for.
    function openToolGroupMenu(groupId, at) {
        const dialogs = made(toolGroupDialogs)
        if (dialogs)
            dialogs.openMenu(groupId, at)
    }
    Loader {
        id: toolGroupDialogs
        anchors.fill: parent
        active: false
        source: "qrc:/core/ToolGroupDialogs.qml"
    }
    // The tool actions of the tool-group bars (the "toolActions" of their panes).
    readonly property var toolActions: toolActionsLoader.item
    Loader {
        id: toolActionsLoader
        source: "qrc:/core/ToolActions.qml"
    }
    // What plug-in code asks of "the" dialog goes to the child while it shows.
    function routedActionDialog() { return childActionDialog && childActionDialog.visible ? childActionDialog : actionDialog }
    Connections {
        target: typeof signalAssistant === "undefined" ? null : signalAssistant
        ignoreUnknownSignals: true
        function onOpenActionDialog1(qml, args) { if (root.actionDialog) root.routedActionDialog().openPane(qml, args) }
        function onCloseActionDialog() { if (root.actionDialog) root.routedActionDialog().close() }
        function onSetActionDialogTitle(title) { if (root.actionDialog) root.routedActionDialog().title = title }
    }

    Loader {
        id: newStationDialogLoader
        anchors.fill: parent
        active: false
        sourceComponent: Dialog {
            id: newStationDialog
            objectName: "newStationDialog"
            title: qsTr("Create new station")
            modal: true
            anchors.centerIn: parent
            width: Math.min(520, root.width - 80)
            property string error: ""
            // The folder dialog reads and sets it.
            property alias workspacePath: workspacePathInput.text
            // The archive the inputs name, and whether it is there already.
            readonly property string target: vtlstation.newStationFile(stationNameInput.text, workspacePathInput.text)
            property bool targetExists: false
            onTargetChanged: { targetExists = target !== "" && vtlstation.fileExists(target); error = "" }
            onAboutToShow: {
                stationNameInput.text = ""
                workspacePathInput.text = vtlstation.workspaceFolder
                error = ""
                stationNameInput.forceActiveFocus()
            }

            function create() {
                targetExists = target !== "" && vtlstation.fileExists(target)
                if (targetExists) {
                    root.made(replaceDialogLoader).ask(target, function() { newStationDialog.run(true) })
                    return
                }
                run(false)
            }
            function run(replace) {
                error = ""
                if (vtl.invoke("newStation", [stationNameInput.text, workspacePathInput.text, replace]) === true)
                    close()
            }

            GridLayout {
                anchors.fill: parent
                columns: 3
                columnSpacing: ui.spacing
                rowSpacing: ui.spacing
                PlainLabel { text: qsTr("Name") }
                TextField {
                    id: stationNameInput
                    objectName: "stationNameInput"
                    Layout.fillWidth: true
                    Layout.columnSpan: 2
                    placeholderText: qsTr("Station name")
                    onAccepted: newStationDialog.create()
                }
                PlainLabel { text: qsTr("Folder") }
                TextField {
                    id: workspacePathInput
                    objectName: "workspacePathInput"
                    Layout.fillWidth: true
                    onAccepted: newStationDialog.create()
                }
                Button {
                    text: qsTr("Browse...")
                    onClicked: {
                        const dialog = root.fileDialog("workspaceFolderDialog")
                        if (dialog)
                            dialog.open()
                    }
                }
                PlainLabel {
                    objectName: "newStationTarget"
                    Layout.columnSpan: 3
                    Layout.fillWidth: true
                    font.pixelSize: ui.smallFontSize
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    elide: Text.ElideNone
                    color: newStationDialog.targetExists ? ui.warningColor : ui.textDimColor
                    text: newStationDialog.target === "" ? ""
                          : newStationDialog.targetExists ? qsTr("%1 already exists: creating replaces it").arg(newStationDialog.target)
                          : qsTr("Creates %1").arg(newStationDialog.target)
                }
                PlainLabel {
                    objectName: "newStationError"
                    visible: newStationDialog.error !== ""
                    Layout.columnSpan: 3
                    Layout.fillWidth: true
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    elide: Text.ElideNone
                    color: ui.errorColor
                    text: newStationDialog.error
                }
                RowLayout {
                    Layout.columnSpan: 3
                    Layout.alignment: Qt.AlignRight
                    PushButton {
                        id: createButton
                        objectName: "createButton"
                        text: qsTr("Create")
                        enabled: stationNameInput.text.trim().length > 0 && workspacePathInput.text.trim().length > 0
                        onClicked: newStationDialog.create()
                    }
                    Button {
                        text: qsTr("Cancel")
                        onClicked: newStationDialog.close()
                    }
                }
            }
        }
    }

    // The window's own dialogs are made the first time they are asked for,
    // then kept: built with the window they held back its first frame.
    function made(loader) {
        loader.active = true
        return loader.item
    }

    // Qt's file dialogs, made when the first of them is asked for and kept:
    // their module would otherwise load, and they be built, with the window.
    Loader {
        id: fileDialogs
        active: false
        source: "qrc:/core/FileDialogs.qml"
    }
    function fileDialog(name) {
        fileDialogs.active = true
        if (!fileDialogs.item) {
            vtl.messageBox(qsTr("The file dialog could not be made; the log tells why.")).show()
            return null
        }
        return fileDialogs.item[name]
    }

    // Asks before a file is replaced; the safe answer is the default.
    Loader {
        id: replaceDialogLoader
        anchors.fill: parent
        active: false
        sourceComponent: Dialog {
            id: replaceDialog
            objectName: "replaceDialog"
            property string file: ""
            property var then: null
            title: qsTr("Replace station")
            modal: true
            anchors.centerIn: parent
            width: Math.min(460, root.width - 80)
            function ask(target, next) {
                file = target
                then = next
                open()
                keepButton.forceActiveFocus()
            }
            PlainLabel {
                anchors.fill: parent
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                elide: Text.ElideNone
                text: qsTr("%1 already exists. Replace it? Its content is lost.").arg(replaceDialog.file)
            }
            footer: DialogButtonBox {
                Button {
                    objectName: "replaceButton"
                    text: qsTr("Replace")
                    onClicked: {
                        const next = replaceDialog.then
                        replaceDialog.then = null
                        replaceDialog.close()
                        if (next)
                            next()
                    }
                }
                Button {
                    id: keepButton
                    objectName: "keepButton"
                    text: qsTr("Cancel")
                    onClicked: { replaceDialog.then = null; replaceDialog.close() }
                }
            }
        }
    }

    // A station whose autosave is newer than its archive: recover or not.
    Loader {
        id: recoverDialogLoader
        anchors.fill: parent
        active: false
        sourceComponent: Dialog {
            id: recoverDialog
            objectName: "recoverDialog"
            property var file: ""
            title: qsTr("Recover station")
            modal: true
            anchors.centerIn: parent
            width: Math.min(480, root.width - 80)
            function finish(recover) {
                close()
                vtl.invoke("openStation", [file, recover])
            }
            PlainLabel {
                anchors.fill: parent
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                elide: Text.ElideNone
                text: qsTr("%1 has an autosave with changes that were never saved. Recover them?")
                      .arg(vtlstation.toLocalPath(recoverDialog.file))
            }
            footer: DialogButtonBox {
                Button {
                    objectName: "recoverButton"
                    text: qsTr("Recover")
                    onClicked: recoverDialog.finish(true)
                }
                Button {
                    objectName: "openSavedButton"
                    text: qsTr("Open the saved station")
                    onClicked: recoverDialog.finish(false)
                }
            }
        }
    }

    Loader {
        id: closeStationDialogLoader
        anchors.fill: parent
        active: false
        sourceComponent: Dialog {
            id: closeStationDialog
            objectName: "closeStationDialog"
            property var next: null
            title: qsTr("Close station")
            modal: true
            anchors.centerIn: parent
            width: Math.min(460, root.width - 80)

            function finish(save) {
                const then = next
                next = null
                close()
                if (save && vtl.invoke("saveStation") !== true)
                    return
                if (vtl.invoke("closeStation") === true && then)
                    then()
            }

            PlainLabel {
                anchors.fill: parent
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                elide: Text.ElideNone
                text: qsTr("Save the changes to the station %1 before closing it?").arg(vtlstation.stationName)
            }
            footer: DialogButtonBox {
                Button {
                    id: closeStationSaveButton
                    objectName: "closeStationSaveButton"
                    text: qsTr("Save")
                    onClicked: closeStationDialog.finish(true)
                }
                Button {
                    id: closeStationDiscardButton
                    objectName: "closeStationDiscardButton"
                    text: qsTr("Don't save")
                    onClicked: closeStationDialog.finish(false)
                }
                Button {
                    text: qsTr("Cancel")
                    onClicked: { closeStationDialog.next = null; closeStationDialog.close() }
                }
            }
        }
    }

    // Shown while a station's archive unpacks for longer than a moment; a
    // quick open shows nothing. Modal: the window keeps painting, but the
    // station being opened is not there yet to work on.
    Popup {
        id: openingPopup
        objectName: "openingStationPopup"
        modal: true
        closePolicy: Popup.NoAutoClose
        anchors.centerIn: parent
        width: Math.min(420, root.width - 80)
        padding: 16
        Timer {
            id: openingDelay
            interval: 250
            onTriggered: openingPopup.open()
        }
        Connections {
            target: vtlstation
            function onOpeningChanged() {
                if (vtlstation.opening) {
                    openingDelay.restart()
                    return
                }
                openingDelay.stop()
                openingPopup.close()
                if (root.closeWhenOpened) {
                    root.closeWhenOpened = false
                    Qt.callLater(function() { root.close() })
                }
            }
        }
        contentItem: ColumnLayout {
            spacing: 10
            PlainLabel {
                Layout.fillWidth: true
                text: qsTr("Opening the station %1").arg(vtlstation.openingName)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                elide: Text.ElideNone
            }
            ProgressBar {
                objectName: "openingStationProgress"
                Layout.fillWidth: true
                from: 0
                to: Math.max(1, vtlstation.openTotal)
                value: vtlstation.openDone
                indeterminate: vtlstation.openTotal === 0
                // The track and the bar in the window's colours.
                palette.midlight: ui.borderColor
                palette.dark: ui.accentColor
            }
            PlainLabel {
                objectName: "openingStationCount"
                Layout.fillWidth: true
                text: vtlstation.openPhase === 1
                      ? qsTr("%1 of %2 bodies checked").arg(vtlstation.openDone).arg(vtlstation.openTotal)
                      : vtlstation.openTotal === 0 ? qsTr("Reading the archive")
                                                   : qsTr("%1 of %2 files unpacked").arg(vtlstation.openDone)
                                                         .arg(vtlstation.openTotal)
                font.pixelSize: ui.smallFontSize
                color: ui.textDimColor
            }
        }
    }

    Loader {
        id: stationErrorDialogLoader
        anchors.fill: parent
        active: false
        sourceComponent: Dialog {
            id: stationErrorDialog
            objectName: "stationErrorDialog"
            modal: true
            anchors.centerIn: parent
            width: Math.min(520, root.width - 80)
            standardButtons: Dialog.Ok
            property string message: ""
            PlainLabel {
                anchors.fill: parent
                // Paths and names may be one long word.
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                elide: Text.ElideNone
                text: stationErrorDialog.message
            }
        }
    }
    Connections {
        id: stationMessages
        target: vtlstation
        function onCommandFailed(what, message) {
            // A dialog still open shows its own error instead of being covered.
            const creating = newStationDialogLoader.item
            if (creating && creating.visible) {
                creating.error = message
                return
            }
            stationMessages.showDialog(what, message)
        }
        // An open that left bodies out says so once, in the same dialog.
        function onLoadIncomplete(what, message) { stationMessages.showDialog(what, message) }
        function showDialog(what, message) {
            const dialog = root.made(stationErrorDialogLoader)
            dialog.title = what
            dialog.message = message
            dialog.open()
        }
    }

    Loader {
        id: optionsDialogLoader
        anchors.fill: parent
        active: false
        sourceComponent: Dialog {
            id: optionsDialog
            objectName: "optionsDialog"
            title: qsTr("Options")
            modal: true
            anchors.centerIn: parent
            width: Math.min(720, root.width - 80)
            height: Math.min(520, root.height - 80)
            standardButtons: Dialog.Close
            property int currentPage: 0
            // Set for good on the first opening.
            property bool pagesBuilt: false
            onAboutToShow: pagesBuilt = true

            RowLayout {
                anchors.fill: parent
                spacing: ui.spacing
                ListView {
                    Layout.preferredWidth: 180
                    Layout.fillHeight: true
                    model: vtlcore.optionPages
                    clip: true
                    delegate: ItemDelegate {
                        id: pageDelegate
                        width: ListView.view.width
                        text: model.title
                        highlighted: index === optionsDialog.currentPage
                        onClicked: optionsDialog.currentPage = index
                        contentItem: PlainLabel {
                            text: pageDelegate.text
                            color: pageDelegate.highlighted ? ui.textColor : ui.textDimColor
                        }
                    }
                }
                Separator { Layout.fillHeight: true }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // The pages are built when the dialog first opens, then kept.
                    Repeater {
                        model: vtlcore.optionPages
                        Loader {
                            anchors.fill: parent
                            visible: index === optionsDialog.currentPage
                            active: optionsDialog.pagesBuilt
                            source: model.url
                        }
                    }
                }
            }
        }
    }
}
