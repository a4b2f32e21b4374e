import QtQuick
import QtQuick.Controls
import QtQml.Models
import vantrel

// A framed table only as tall as its rows: the current row is its only
// selection feedback, a right click on a row is relayed, and a click below the
// last row leaves no row current.
Rectangle {
    id: frame

    property alias model: table.model
    property alias table: table
    property alias syncView: table.syncView
    property alias syncDirection: table.syncDirection
    property alias selectionModel: table.selectionModel
    property alias delegate: table.delegate
    property alias currentRow: table.currentRow
    property alias contentHeight: table.contentHeight
    property int rows: table.rows
    property double scrollBarWidth: 5
    property double scrollBarBgWidth: 7
    property string scrollBarColor: ui.paneScrollBarColor
    property string scrollBarBgColor: "#4B4A4B"

    signal rightButtonClicked(int row)

    color: ui.tableViewBgColor

    MouseArea {
        objectName: "blankArea"
        anchors.top: table.top
        anchors.bottom: parent.bottom
        width: parent.width
        onClicked: table.selectionModel.clear()
    }

    TableView {
        id: table
        objectName: "tableViewInner"

        signal rightClicked(int row)

        anchors.top: parent.top
        width: parent.width
        // Only as tall as the rows. A table that had no rows has no height to
        // lay new rows out in: it takes the frame until they are measured.
        height: contentHeight > 0 && contentHeight < frame.height ? contentHeight
                                                                 : rows > 0 || contentHeight > 0 ? frame.height : 0
        selectionModel: ItemSelectionModel {}
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onRightClicked: (row) => frame.rightButtonClicked(row)

        ScrollBar.vertical: ScrollBar {
            id: bar
            anchors.right: parent.right
            // The track lies on the bar's right edge and is wider than the
            // handle: half the difference in from the right centres the handle on it.
            rightPadding: (frame.scrollBarBgWidth - frame.scrollBarWidth) / 2
            contentItem: Rectangle {
                implicitWidth: frame.scrollBarWidth
                radius: frame.scrollBarWidth / 2
                color: frame.scrollBarColor
                visible: bar.size < 1.0
            }
            background: Rectangle {
                width: frame.scrollBarBgWidth
                height: bar.height
                anchors.right: parent.right
                color: frame.scrollBarBgColor
                visible: bar.size < 1.0
            }
        }

        delegate: TTableDelegate {}
    }
}
