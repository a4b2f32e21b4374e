import QtQuick
import QtQuick.Controls
import QtQuick.Window
import vantrel

// The graphics options: the floor's normal axis, and the mean frame time
// written over the 3D view while asked for.
Item {
    id: page
    objectName: "graphicsOptionPage"

    // The page may be built before the 3D view: it reads the view when shown.
    property var view: null
    function refresh() {
        view = typeof ogreitem === "undefined" ? null : ogreitem
        if (view)
            floorNormal.currentIndex = view.gridNormalDir
    }
    onVisibleChanged: if (visible) refresh()
    Component.onCompleted: refresh()

    Column {
        spacing: 10
        Row {
            spacing: 8
            EditPaneText { width: 180; height: 28; verticalAlignment: Text.AlignVCenter; text: qsTr("Floor Normal Direction") }
            ComboBox {
                id: floorNormal
                objectName: "floorNormalDirection"
                width: 120
                model: ["X", "Y", "Z"]
                currentIndex: 2
                // Before the 3D view exists a choice has nowhere to go.
                onActivated: index => { if (page.view && page.view.gridNormalDir !== index) page.view.gridNormalDir = index }
            }
        }
        CheckBox {
            id: showFrameTime
            objectName: "showFrameTime"
            text: qsTr("Show Frame Time")
            checked: false
        }
    }

    // Placed over the 3D view itself, so it shows while the dialog is closed.
    property Item frameTimeText: null
    Component {
        id: frameTimeLabel
        Text {
            objectName: "frameTimeText"
            color: "white"
            x: 5
            y: (parent.height - 20) * Screen.devicePixelRatio
            text: "frame time: " + frameTimeModel.averageFrameTime.toFixed(2) + " ms"
        }
    }
    Connections {
        target: showFrameTime
        function onCheckedChanged() {
            if (showFrameTime.checked && !page.frameTimeText && page.view)
                page.frameTimeText = frameTimeLabel.createObject(page.view)
            else if (!showFrameTime.checked && page.frameTimeText) {
                page.frameTimeText.destroy()
                page.frameTimeText = null
            }
        }
    }
    Component.onDestruction: if (frameTimeText) frameTimeText.destroy()
}
