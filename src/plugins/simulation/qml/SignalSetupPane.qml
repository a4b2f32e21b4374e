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
        TTableHeader {
            id: treeHeader
            objectName: "signalSourcesHeader"
            anchors.top: selectTitle.bottom
            anchors.topMargin: 6
            width: parent.width
            titleModel: [qsTr("Source"), qsTr("Include")]
            columnFracWidths: [0.6, 0.4]
            isTextCentered: true
        }
        TTreeView {
            id: tree
            objectName: "signalSources"
            anchors.top: treeHeader.bottom
            anchors.bottom: parent.bottom
            anchors.left: treeHeader.left
            anchors.right: treeHeader.right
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
            syncView: treeHeader
            syncDirection: Qt.Horizontal
            columnSpacing: 1
            multiEnabled: false
            delegate: DelegateChooser {
                DelegateChoice {
                    column: 0
                    TTreeViewDelegate {
                        clip: true
                        renameEnabled: false
                    }
                }
                DelegateChoice {
                    column: 1
                    TTreeViewCheckBoxDelegate {
                        id: include
                        required property int row
                        objectName: "include_" + model.display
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
        TTableHeader {
            id: tableHeader
            objectName: "currentSetupHeader"
            anchors.top: setupTitle.bottom
            anchors.topMargin: 6
            width: parent.width
            titleModel: pane.headers
        }
        TTableView {
            id: setupTable
            objectName: "currentSetup"
            anchors.top: tableHeader.bottom
            anchors.bottom: parent.bottom
            anchors.left: tableHeader.left
            anchors.right: tableHeader.right
            model: signalSetupModel.currentSetupTable
            syncView: tableHeader
            syncDirection: Qt.Horizontal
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
