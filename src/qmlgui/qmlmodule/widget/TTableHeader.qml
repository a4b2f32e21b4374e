import QtQuick
import QtQuick.Controls
import vantrel

// The title row above a table or multi-column tree, whose `syncView` is this
// header: the header owns the column widths, kept as fractions of its own
// width so that they scale with it, and lets the user drag a column's right
// edge to trade width with the columns to its right.
TableView {
    id: header

    required property var titleModel
    property var columnFracWidths: []
    property bool uniformColumnWidths: true
    property bool isTextCentered: false
    property double minimumWidth: 100

    implicitHeight: ui.tableHeaderHeightShort
    clip: true
    // A header not laid out yet (a tab not shown) has no width to share: its
    // columns are 0 wide, as any share of nothing is, without asking the
    // cells' equal share of nothing, which the view refuses as a width.
    columnWidthProvider: function(column) { return width > 0 ? columnFracWidths[column] * width : 0 }
    // Only fractions are stored: a new width lays the same shares out again.
    onWidthChanged: forceLayout()

    model: TTableTitleModel {
        stringList: header.titleModel
    }

    delegate: Rectangle {
        id: cell

        required property var display
        required property int column
        required property int index
        property var view: TableView.view

        implicitWidth: view ? view.width / view.columns : 100
        implicitHeight: header.implicitHeight
        color: ui.tableHeaderColor

        NormalText {
            objectName: "headerTitle"
            anchors.top: parent.top
            anchors.bottom: underline.top
            anchors.left: header.isTextCentered ? undefined : parent.left
            anchors.leftMargin: header.isTextCentered ? 0 : ui.paneControllerMargin
            anchors.horizontalCenter: header.isTextCentered ? parent.horizontalCenter : undefined
            text: cell.display === undefined || cell.display === null ? "" : String(cell.display)
            textFormat: Text.PlainText
            font.weight: Font.Medium
        }
        Rectangle {
            objectName: "headerSeparator"
            width: 1
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.bottom: underline.top
            anchors.bottomMargin: 5
            color: ui.tableHeaderSeparatorColor
            visible: cell.index !== header.columns - 1
        }
        // Keeps the resize cursor while a drag runs ahead of the handle.
        MouseArea {
            objectName: "resizeGuard"
            height: parent.height
            width: parent.width / 4
            x: parent.width - width / 2
            cursorShape: handle.pressed ? Qt.SizeHorCursor : Qt.ArrowCursor
        }
        MouseArea {
            id: handle
            objectName: "resizeHandle"
            width: 10
            height: parent.height
            x: parent.width - width / 2
            hoverEnabled: true
            preventStealing: true
            enabled: cell.column !== header.rightColumn
            cursorShape: pressed || containsMouse ? Qt.SizeHorCursor : Qt.ArrowCursor
            // Moves this column's right edge to the pointer. The columns to
            // its right share the change; a column already under the minimum
            // is not narrowed further, and a column without a share keeps the
            // equal share (its entry never becomes a number). A move is cut
            // short where it would make a column negative, so one large
            // pointer jump cannot turn the widths into nonsense.
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const c = cell.column
                const n = header.columns
                const w = header.width
                const m = header.minimumWidth
                let delta = mouse.x - width / 2
                const copy = header.columnFracWidths.slice()
                if (copy[c] * w < m && delta <= 0)
                    return
                for (let i = c + 1; i < n; ++i) {
                    if (copy[i] * w < m && delta > 0)
                        return
                }
                const right = n - c - 1
                let narrowest = Infinity
                for (let i = c + 1; i < n; ++i) {
                    if (isFinite(copy[i]))
                        narrowest = Math.min(narrowest, copy[i] * w)
                }
                if (isFinite(copy[c]))
                    delta = Math.max(delta, -copy[c] * w)
                if (right > 0)
                    delta = Math.min(delta, narrowest * right)
                copy[c] += delta / w
                for (let i = c + 1; i < n; ++i)
                    copy[i] -= delta / right / w
                header.columnFracWidths = copy
                header.forceLayout()
            }
        }
        Rectangle {
            id: underline
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: ui.paneControlColor
        }
    }

    Component.onCompleted: {
        if (uniformColumnWidths) {
            // The title model's count, which the view's `columns` becomes: a
            // view completed inside a larger tree may not have counted its
            // columns yet, and a header filled with nothing leaves every
            // column edge undraggable.
            const n = model ? model.columnCount() : 0
            for (let i = 0; i < n; ++i)
                columnFracWidths.push(1 / n)
        }
        forceLayout()
    }
}
