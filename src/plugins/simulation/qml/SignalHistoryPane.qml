import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// The recorded runs with their duration and number of points; a row's menu
// loads a run into the analyzer or deletes it.
Rectangle {
    id: pane
    objectName: "signalHistoryPane"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: 360

    readonly property var headers: [qsTr("Name"), qsTr("Duration"), qsTr("Size")]

    Connections {
        target: typeof signalAssistant === "undefined" ? null : signalAssistant
        ignoreUnknownSignals: true
        function onPaneOpened(args) { signalAssistant.setActionDialogTitle(qsTr("Signal History")) }
    }
    Component.onCompleted: if (typeof actionDialog !== "undefined" && actionDialog) actionDialog.title = qsTr("Signal History")

    TTableHeader {
        id: header
        objectName: "historyHeader"
        x: 10
        y: 10
        // The dialog sizes the pane after making it: no width below 0 meanwhile.
        width: Math.max(0, pane.width - 20)
        titleModel: pane.headers
        columnFracWidths: [0.5, 0.25, 0.25]
        uniformColumnWidths: false
        minimumWidth: 50
    }
    TTableView {
        id: table
        objectName: "historyTable"
        x: header.x
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: header.width
        model: signalHistoryModel
        syncView: header
        syncDirection: Qt.Horizontal
        // A run's name is its start time: written out whole, on one line.
        delegate: Rectangle {
            id: cell
            required property var display
            required property int row
            required property int column
            readonly property var view: TableView.view
            readonly property bool isCurrentRow: view !== null && row === view.currentRow
            objectName: "historyCell_" + row + "_" + column
            implicitHeight: ui.tableRowHeight
            color: isCurrentRow ? ui.paneTextSelectedColor : ui.tableViewBgColor
            Text {
                anchors.fill: parent
                anchors.leftMargin: ui.paneLeftMargin
                verticalAlignment: Text.AlignVCenter
                text: cell.display === undefined || cell.display === null ? "" : String(cell.display)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: cell.isCurrentRow ? ui.selectedTextColor : ui.contentTextColor
                font.pixelSize: ui.fontSize
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ui.paneControlColor
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onPressed: cell.view.selectionModel.setCurrentIndex(cell.view.modelIndex(cell.column, cell.row),
                                                                     ItemSelectionModel.NoUpdate)
                onClicked: (mouse) => { if (mouse.button === Qt.RightButton) cell.view.rightClicked(cell.row) }
            }
        }
        onRightButtonClicked: (row) => {
            historyMenu.row = row
            historyMenu.popup()
        }
    }
    TMenu {
        id: historyMenu
        objectName: "historyMenu"
        property int row: -1
        MenuItem {
            objectName: "analyzeRunItem"
            text: qsTr("Analyze")
            onTriggered: {
                signalHistoryModel.analyze(signalHistoryModel.getId(historyMenu.row))
                vtlsim.openSignalAnalyzerPane()
            }
        }
        MenuItem {
            objectName: "deleteRunItem"
            text: qsTr("Delete")
            onTriggered: {
                signalHistoryModel.deleteHistoryItem(signalHistoryModel.getId(historyMenu.row))
                table.selectionModel.clear()
            }
        }
    }
}
