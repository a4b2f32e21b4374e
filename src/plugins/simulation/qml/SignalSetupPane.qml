import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import vantrel
import plugin.simulation

// The signals recorded in the next runs: the sources per robot task with a
// check box each, and the current setup as a table.
Rectangle {
    id: pane
    objectName: "signalSetupPane"
    color: ui.paneBgColor

    // The share of the width the source tree takes.
    property real split: 0.4
    readonly property var headers: [qsTr("Name"), qsTr("Full Name"), qsTr("Type"), qsTr("Data Type"),
                                    qsTr("Approx. Min"), qsTr("Approx. Max"), qsTr("Unit")]

    Item {
        id: left
        x: 10
        y: 10
        width: (pane.width - 25) * pane.split
        height: pane.height - 20

        NormalText {
            id: selectTitle
            text: qsTr("Select Signals")
        }
        Row {
            id: treeHeader
            anchors.top: selectTitle.bottom
            anchors.topMargin: 6
            NormalText { width: tree.width * 0.6; leftPadding: 6; text: qsTr("Source") }
            NormalText { width: tree.width * 0.4; text: qsTr("Include") }
        }
        TTreeView {
            id: tree
            objectName: "signalSources"
            anchors.top: treeHeader.bottom
            anchors.topMargin: 4
            anchors.bottom: parent.bottom
            width: parent.width
            model: signalSetupModel.sourceTreeModel
            // Expanding from the delegates while the view lays out its
            // first rows mixes up rows and columns: expand once it stands.
            autoExpanded: false
            Component.onCompleted: Qt.callLater(() => tree.expandRecursively())
            Connections {
                target: signalSetupModel.sourceTreeModel
                function onModelReset() { Qt.callLater(() => tree.expandRecursively()) }
                function onRowsInserted() { Qt.callLater(() => tree.expandRecursively()) }
            }
            multiEnabled: false
            columnWidthProvider: function(column) { return column === 0 ? width * 0.6 : width * 0.4 }
            onWidthChanged: forceLayout()
            delegate: DelegateChooser {
                DelegateChoice {
                    column: 0
                    TTreeViewDelegate {
                        renameEnabled: false
                        color: current ? "#6B6B6B" : "#454545"
                    }
                }
                DelegateChoice {
                    column: 1
                    TTreeViewCheckBoxDelegate {
                        id: include
                        required property bool current
                        required property int row
                        objectName: "include_" + model.display
                        color: current ? "#6B6B6B" : "#454545"
                        onClicked: signalSetupModel.updateSetupTable(treeView.modelIndex(0, include.row), checkState)
                    }
                }
            }
        }
    }

    Rectangle {
        id: separator
        objectName: "setupSeparator"
        x: left.x + left.width
        y: 10
        width: 5
        height: pane.height - 20
        color: dragArea.containsMouse || dragArea.pressed ? ui.hoverColor : "transparent"
        MouseArea {
            id: dragArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.SplitHCursor
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const x = separator.mapToItem(pane, mouse.x, 0).x
                pane.split = Math.max(0.1, Math.min(0.9, (x - 10) / (pane.width - 25)))
            }
        }
    }

    Item {
        id: right
        x: separator.x + separator.width + 5
        y: 10
        width: pane.width - x - 10
        height: pane.height - 20

        NormalText {
            id: setupTitle
            text: qsTr("Current Setup")
        }
        Row {
            id: tableHeader
            anchors.top: setupTitle.bottom
            anchors.topMargin: 6
            Repeater {
                model: pane.headers
                NormalText {
                    required property string modelData
                    // Not `right.width`: inside an item `right` is its own anchor line.
                    width: setupTable.width / pane.headers.length
                    leftPadding: ui.paneLeftMargin
                    elide: Text.ElideRight
                    text: modelData
                }
            }
        }
        TTableView {
            id: setupTable
            objectName: "currentSetup"
            anchors.top: tableHeader.bottom
            anchors.topMargin: 4
            anchors.bottom: parent.bottom
            width: parent.width
            model: signalSetupModel.currentSetupTable
            onRightButtonClicked: (row) => {
                setupMenu.row = row
                setupMenu.popup()
            }
        }
        TMenu {
            id: setupMenu
            property int row: -1
            MenuItem {
                objectName: "removeSignalItem"
                text: qsTr("Remove")
                onTriggered: signalSetupModel.removeSignal(signalSetupModel.currentSetupTable.getId(setupMenu.row))
            }
        }
    }
}
