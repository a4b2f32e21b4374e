import QtQuick
import QtQuick.Controls
import QtQuick.Window
import "qrc:/Flat/impl" as Style
import vantrel

// The floating window in which action panes open: one pane at a time, the
// window sized to it and placed beside the main window's right and bottom
// panes, with a title bar to move it by and a close button. Opening and
// closing are announced through the signal assistant.
Window {
    id: actionDialog

    property alias loaderItem: loader.item
    property bool centered: false
    property bool allowClose: true
    property int resizeWidth: 10
    property string title: ""
    // The platform plug-in whose screens the corner placement respects.
    property string platformName: Qt.platform.pluginName

    signal paneClosed()
    signal paneOpened(var data)
    signal paneOpened2(var data1, var data2)
    signal paneOpened3(var data1, var data2, var data3)
    // The window system was asked to move or resize the window.
    signal systemMoveStarted()
    signal systemResizeStarted(int edges)

    readonly property var pane: loader.item ? loader.item : hotLoader.item
    onVisibleChanged: {
        if (visible)
            windowRect.shown = true
        else
            settleTimer.stop()
    }

    // Where the dialog was put, by its placement or by the user. Shown
    // again under a window manager that reparents it, the window can be
    // reported at its new frame's origin though it never moved (a configure
    // event from before the show is read once the frame exists, before the
    // frame is at its place), and the next resize, a pane whose content
    // grows, would send the window to that corner. A report nobody asked
    // for just after the show puts it back where it was put.
    property point placedAt: Qt.point(0, 0)
    // Moved by the user in this showing: where it goes is the user's choice.
    property bool movedByUser: false
    readonly property bool settling: visible && !movedByUser && (settleTimer.running || !settleTimer.started)

    Timer {
        id: settleTimer
        // From the first frame: long enough for the window manager's answers
        // to the show to arrive.
        interval: 1500
        property bool started: false
        onRunningChanged: if (running) started = true
    }
    // On the GUI thread, once the shown window draws its first frame.
    onAfterAnimating: if (visible && !settleTimer.started && !settleTimer.running) settleTimer.start()
    onXChanged: keepPlace()
    onYChanged: keepPlace()

    function keepPlace() {
        if (!visible)
            return
        if (!settling)
            placedAt = Qt.point(x, y)
        else if (x !== placedAt.x || y !== placedAt.y)
            Qt.callLater(restorePlace)
    }

    function restorePlace() {
        if (settling && (x !== placedAt.x || y !== placedAt.y))
            setGeometry(placedAt.x, placedAt.y, width, height)
    }

    // Read at each opening: a compositing manager can start or stop while
    // the program runs. Without one, the clear margin the shadow is drawn
    // in would show black, so the margin is painted as an opaque frame; it
    // keeps its width, so panes lay out and the dialog places the same.
    // The window keeps its alpha buffer either way: the visual is chosen
    // once, and a shadow drawn later without one would show black too.
    property bool composited: true
    function readCompositing() {
        composited = typeof environment === "undefined" || typeof environment.displayComposites !== "function"
                || environment.displayComposites()
    }
    readonly property color frameColor: "#4A4F57"

    flags: Qt.Dialog | Qt.FramelessWindowHint
    color: "transparent"
    minimumWidth: 316
    minimumHeight: 96
    width: Math.max(minimumWidth, pane ? pane.implicitWidth + 16 : 0)
    // At most the screen's free height (its panels left out) below the
    // highest place a tall dialog is put at (50, see setVerticalCenterOnRight),
    // so that its bottom rows stay on the screen; a taller pane scrolls inside.
    readonly property int topmostPlace: 50
    readonly property int maximumPaneWindowHeight: Screen.desktopAvailableHeight - topmostPlace
    height: Math.max(minimumHeight, pane ? Math.min(30 + pane.implicitHeight + 16, maximumPaneWindowHeight) : 0)
    visible: false

    function openPane(qml, args, properties = {}) {
        close()
        if (properties)
            loader.setSource(qml, properties)
        else
            setLoader(qml)
        signalAssistant.paneOpened(args)
        openInRoot()
    }

    function openModalPane(qml, data = null) {
        close()
        close()
        modality = Qt.WindowModal
        loader.setSource(qml, {})
        signalAssistant.paneOpened([data])
        openInRoot()
    }

    function close() {
        visible = false
        modality = Qt.NonModal
        paneClosed()
        signalAssistant.paneClosed()
        loader.source = ""
        loader.sourceComponent = undefined
        hotLoader.source = ""
    }

    function setLoader(qml) {
        hotLoader.source = ""
        loader.source = ""
        loader.sourceComponent = undefined
        loader.source = qml
    }

    function openInRoot() {
        readCompositing()
        if (!centered)
            calculateAndSetPosition()
        placedAt = Qt.point(x, y)
        movedByUser = false
        settleTimer.stop()
        settleTimer.started = false
        visible = true
    }

    function calculateAndSetPosition() {
        const room = root.height - ui.titleBarHeight - bottomPane.height
        if (mainRect.filePageOpened)
            setCenterInRoot()
        else if (height > room)
            setVerticalCenterOnRight()
        else
            setCornerInRoot()
        placedAt = Qt.point(x, y)
        requestActivate()
    }

    function setCenterInRoot() {
        x = root.x + (root.width - width) / 2
        y = root.y + (root.height - height) / 2
    }

    function setVerticalCenterOnRight() {
        x = root.x + root.width - width + 5
        const top = root.y + (root.height - height) / 2
        y = top > topmostPlace ? top : topmostPlace
    }

    function setCornerInRoot() {
        const w = width
        const h = height
        const r = rightPane.visible ? rightPane.width + 8 : 3
        const b = bottomPane.visible ? bottomPane.height + 8 : 8
        let px = root.x + root.width - r - w - 0.01 + 5
        let py = root.y + root.height - b - ui.paneSingleLineControlHeight - h - 0.01 + 5
        if (platformName === "windows") {
            const screens = environment.getScreenSize()
            const aw = environment.getAvailableWidth()
            const ah = environment.getAvailableHeight()
            if (screens === 1) {
                if (px > aw - w / 3)
                    px = aw - w / 3
                if (py > ah - h / 3)
                    py = ah - h / 3
            } else if (screens === 2) {
                const s = environment.devicePixelRatio
                const primary = environment.getPrimaryAvailableWidth() * s
                if ((root.x < primary && root.x + root.width * s > primary)
                        || (root.x > primary && root.x + root.width * s - primary > environment.getSecondaryAvailableWidth() * s)) {
                    px = (aw * s - w) / 2
                    py = (ah * s - h) / 2
                }
                if (py > ah - h / 3)
                    py = environment.getMaxAvailableHeight() / 2
            }
        }
        x = px
        y = py
    }

    function systemMove() {
        movedByUser = true
        systemMoveStarted()
        startSystemMove()
    }

    function systemResize(edges) {
        systemResizeStarted(edges)
        startSystemResize(edges)
    }

    // A close from the window manager would keep the pane and announce
    // nothing: it goes through close() like every other. The event stays
    // accepted: a refused close would also refuse the program's end, which
    // asks every window to close.
    onClosing: function(event) {
        actionDialog.close()
    }

    onActiveChanged: if (active) signalBridge.actionDialogIsActive()

    component ResizeZone: MouseArea {
        property int edges: Qt.RightEdge
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        DragHandler {
            target: null
            onActiveChanged: if (active) actionDialog.systemResize(parent.edges)
        }
    }

    ResizeZone {
        objectName: "rightResizeZone"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: actionDialog.resizeWidth
        width: actionDialog.resizeWidth
        cursorShape: Qt.SizeHorCursor
        edges: Qt.RightEdge
    }
    ResizeZone {
        objectName: "bottomResizeZone"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: actionDialog.resizeWidth
        height: actionDialog.resizeWidth
        cursorShape: Qt.SizeVerCursor
        edges: Qt.BottomEdge
    }
    ResizeZone {
        objectName: "cornerResizeZone"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: actionDialog.resizeWidth
        height: actionDialog.resizeWidth
        cursorShape: Qt.SizeFDiagCursor
        edges: Qt.RightEdge | Qt.BottomEdge
    }

    Rectangle {
        objectName: "opaqueFrame"
        anchors.fill: parent
        visible: !actionDialog.composited
        color: actionDialog.frameColor
    }

    // The window's shadow: the blur of a plain rectangle under the window's
    // own, made once for each size. Made from the window's rectangle, all
    // the window shows went through the effect, and every change of it (a
    // hovered row, a caret's blink) drew and blurred the whole window again.
    Rectangle {
        id: shadowShape
        objectName: "shadowShape"
        anchors.fill: windowRect
        visible: actionDialog.composited
        color: "white"
        Style.LayerEffect {
            target: shadowShape
            effect: Qt.resolvedUrl("effects/WindowShadow.qml")
            // Made when the window first shows, not with the window.
            when: actionDialog.composited && (windowRect.shown || actionDialog.visible)
        }
    }

    Rectangle {
        id: windowRect
        objectName: "windowRect"
        anchors.fill: parent
        anchors.margins: 10
        color: "white"
        property bool shown: false

        Rectangle {
            id: titleRect
            objectName: "titleRect"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 30
            color: "#D8D8D8"

            Text {
                id: dialogTitle
                objectName: "dialogTitle"
                anchors.left: parent.left
                anchors.leftMargin: ui.paneLeftMargin
                anchors.right: closeDialog.left
                anchors.rightMargin: ui.paneRightMargin
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                color: "#252525"
                textFormat: Text.PlainText
                text: actionDialog.title
            }

            MouseArea {
                id: dragArea
                objectName: "dragArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onPositionChanged: if (pressed && actionDialog.active) actionDialog.systemMove()
            }

            IconButton {
                id: closeDialog
                objectName: "closeDialog"
                width: ui.titleBarButtonHeight
                height: ui.titleBarButtonHeight
                anchors.right: parent.right
                anchors.rightMargin: ui.paneRightMargin
                anchors.verticalCenter: parent.verticalCenter
                tips: qsTr("Close")
                source: "qrc:/images/small_close.svg"
                bgcolor: titleRect.color
                hovercolor: "#CDCDCD"
                bordercolor: "#BFBFBF"
                enabled: actionDialog.allowClose
                onClicked: actionDialog.close()
            }
        }

        // A pane taller than the screen scrolls instead of running past the
        // screen's bottom with its buttons out of reach.
        Flickable {
            id: paneScroller
            objectName: "paneScroller"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.top: titleRect.bottom
            // Decided by the pane against the screen, not by the geometry
            // while the window resizes: a pane that fits never scrolls, so
            // nothing takes its clicks meanwhile.
            readonly property bool overflowing: !!actionDialog.pane
                                                && 30 + actionDialog.pane.implicitHeight + 16 > actionDialog.maximumPaneWindowHeight
            contentWidth: width
            contentHeight: loader.height
            clip: overflowing
            interactive: overflowing
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                objectName: "paneScrollBar"
                policy: paneScroller.overflowing ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Loader {
                id: loader
                objectName: "loader"
                width: paneScroller.width
                // As tall as the window would make it uncapped (its margins and
                // title bar take 4 more than the 46 added to the pane).
                height: Math.max(paneScroller.height, actionDialog.pane ? actionDialog.pane.implicitHeight - 4 : 0)
            }

            THotLoader {
                id: hotLoader
                objectName: "hotLoader"
                anchors.fill: loader
            }
        }
    }
}
