import QtQuick
import QtQuick.Controls

Window {
    id: patternWindow
    width: 600
    height: 600
    visible: true
    property var gridModel
    property var treeModel
    property int gridClicked: -1
    property string treeClicked
    property int firstTriggered: 0
    property int lateClicked: 0
    property alias topMenu: topMenu

    Row {
        // Two items under one id, as the delegates of a list are.
        Repeater {
            model: ["ByText", "ByName"]
            delegate: ClickRecorder {
                id: recorder
                required property string modelData
                text: modelData
            }
        }
        Button { id: hiddenButton; text: "Hidden"; visible: false }
        Button { id: disabledButton; text: "Disabled"; enabled: false }
        TextField { id: textInput; width: 100 }
        Rectangle { id: notAnInput; width: 20; height: 20 }
        // Made only when asked for, as a pane's rows are once it opens.
        Loader {
            objectName: "lateLoader"
            active: false
            sourceComponent: Column {
                Button { id: lateButton; text: "Late"; onClicked: patternWindow.lateClicked++ }
                TextField { id: lateInput; width: 100 }
            }
        }
    }

    // A row's menu as it pops up: its entries lie on one another until the
    // menu has been laid out, a moment after it opened.
    property int teachTriggered: 0
    property int deleteTriggered: 0
    property alias rowMenu: rowMenu
    function popupRowMenu(x, y) { rowMenu.popup(x, y) }
    Menu {
        id: rowMenu
        property bool laidOut: false
        onAboutToShow: { laidOut = false; layoutTimer.restart() }
        contentItem: ListView {
            implicitHeight: contentHeight
            interactive: false
            model: rowMenu.contentModel
            spacing: rowMenu.laidOut ? 0 : -40
        }
        MenuItem { text: "Teach Instruction"; height: 40; onTriggered: patternWindow.teachTriggered++ }
        MenuItem { text: "Delete"; height: 40; onTriggered: patternWindow.deleteTriggered++ }
    }
    Timer { id: layoutTimer; interval: 120 }
    Connections { target: layoutTimer; function onTriggered() { rowMenu.laidOut = true } }

    Menu {
        id: topMenu
        MenuItem { text: "First"; onTriggered: patternWindow.firstTriggered++ }
        Menu {
            title: "More"
            MenuItem { text: "Deeper" }
        }
    }

    GridView {
        id: sortGrid
        y: 60
        width: 300
        height: 200
        cellWidth: 100
        cellHeight: 40
        model: patternWindow.gridModel
        delegate: Rectangle {
            width: 90
            height: 30
            MouseArea { anchors.fill: parent; onClicked: patternWindow.gridClicked = index }
        }
    }

    ListView {
        id: plainList
        y: 270
        width: 100
        height: 60
        model: patternWindow.gridModel
        delegate: Rectangle { width: 90; height: 20 }
    }

    TreeView {
        id: tree
        y: 340
        width: 300
        height: 240
        model: patternWindow.treeModel
        delegate: Rectangle {
            required property string display
            implicitWidth: 200
            implicitHeight: 24
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: patternWindow.treeClicked = parent.display
            }
        }
    }
}
