import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel
import plugin.controller

// The signal editor: one controller's I/O signals with their type and value.
// A row's menu edits the signal in the action dialog or deletes it.
Rectangle {
    id: pane
    objectName: "controllerSignalPane"
    color: ui.paneBgColor

    property int controllerId: 0
    readonly property bool simulationFinished: typeof simulationControlModel === "undefined"
                                               || simulationControlModel.finished

    ControllerSignalsTableModel {
        id: tableModel
        controllerId: pane.controllerId
    }

    TTableHeader {
        id: header
        objectName: "signalTableHeader"
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        titleModel: [qsTr("Name"), qsTr("Type"), qsTr("Value")]
    }

    TTableView {
        id: table
        objectName: "signalTable"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ui.paneTopMargin
        x: header.x
        width: header.width
        model: tableModel
        syncView: header
        syncDirection: Qt.Horizontal
    }

    // A right click on a row opens the row's menu where it was pressed; left
    // clicks go on to the table.
    MouseArea {
        id: menuArea
        objectName: "signalTableMenuArea"
        anchors.fill: table
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => {
            const view = table.table
            const p = mapToItem(view.contentItem, mouse.x, mouse.y)
            const cell = view.cellAtPosition(p.x, p.y)
            if (cell.y < 0)
                return
            view.selectionModel.setCurrentIndex(view.modelIndex(cell.x, cell.y), ItemSelectionModel.NoUpdate)
            const menu = rowMenu.createObject(pane, {row: cell.y})
            if (!menu)
                return
            menu.closed.connect(function() { menu.destroy() })
            menu.popup(menuArea, mouse.x, mouse.y)
        }
    }

    Component {
        id: rowMenu
        TMenu {
            objectName: "signalRowMenu"
            property int row: -1
            Action {
                text: qsTr("Edit")
                enabled: pane.simulationFinished
                property string offTip: qsTr("Signals cannot be changed while a simulation runs")
                onTriggered: actionDialog.openPane("qrc:/controller/NewSignalPane.qml",
                                                   [pane.controllerId, tableModel.getIdByRow(row)])
            }
            Action {
                text: qsTr("Delete")
                enabled: pane.simulationFinished
                property string offTip: qsTr("Signals cannot be changed while a simulation runs")
                onTriggered: tableModel.deleteSignal(row)
            }
        }
    }
}
