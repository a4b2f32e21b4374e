import QtQuick
import QtQuick.Controls

// The event log's table: an icon that opens the event's detail, then the
// event code, category, title and time. A header border can be dragged;
// both neighbouring columns keep at least 80 pixels.
Item {
    id: table
    objectName: "eventLogTable"

    property alias model: rows.model
    // Each column's share of the width.
    property var fractions: [0.07, 0.10, 0.15, 0.53, 0.15]
    readonly property var titles: [qsTr("Description"), qsTr("Event"), qsTr("Category"), qsTr("Content"),
                                   qsTr("Time")]
    readonly property int minimumColumnWidth: 80
    // The selected event by its row in the whole log, so filtering keeps it.
    property int selectedEvent: -1

    function columnWidth(column) {
        return fractions[column] * width
    }

    function relayout() {
        rows.forceLayout()
    }

    function scrollToEnd() {
        rows.positionViewAtEnd()
    }

    // Moves the border right of `column` by dx pixels, as far as both
    // neighbours stay wide enough; returns the distance moved.
    function moveBorder(column, dx) {
        const left = columnWidth(column)
        const right = columnWidth(column + 1)
        const moved = Math.max(minimumColumnWidth - left, Math.min(dx, right - minimumColumnWidth))
        if (moved === 0 || left + right < 2 * minimumColumnWidth)
            return 0
        const shares = fractions.slice()
        shares[column] = (left + moved) / width
        shares[column + 1] = (right - moved) / width
        fractions = shares
        return moved
    }

    function openDetail(category, detail) {
        detailPopup.title = category
        detailPopup.detail = detail
        detailPopup.open()
    }

    Rectangle {
        id: header
        objectName: "eventLogTableHeader"
        width: parent.width
        height: 26
        color: ui.tableHeaderColor

        Row {
            anchors.fill: parent
            Repeater {
                model: table.titles.length
                Item {
                    required property int index
                    width: table.columnWidth(index)
                    height: header.height

                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: 6
                        text: table.titles[index]
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        color: ui.contentTextColor
                        font.pixelSize: ui.fontSize
                    }
                    Rectangle {
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: ui.tableHeaderSeparatorColor
                    }
                    MouseArea {
                        objectName: "columnBorder" + index
                        visible: index < table.titles.length - 1
                        x: parent.width - 4
                        width: 8
                        height: parent.height
                        z: 1
                        cursorShape: Qt.SplitHCursor
                        property real lastX: 0
                        onPressed: mouse => lastX = mapToItem(table, mouse.x, 0).x
                        onPositionChanged: mouse => {
                            const x = mapToItem(table, mouse.x, 0).x
                            lastX += table.moveBorder(index, x - lastX)
                        }
                    }
                }
            }
        }
    }

    ListView {
        id: rows
        objectName: "eventLogRows"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        ScrollBar.vertical: ScrollBar {
            policy: rows.contentHeight > rows.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: Rectangle {
            id: row
            objectName: "eventLogRow"
            required property int index
            required property string time
            required property string level
            required property string category
            required property string event
            required property string title
            required property string detail
            readonly property bool selected: table.selectedEvent >= 0
                                             && table.selectedEvent === table.model.sourceRow(index)

            width: rows.width
            height: 24
            color: selected ? ui.selectionColor : index % 2 ? ui.panelAltColor : ui.panelColor

            MouseArea {
                anchors.fill: parent
                onClicked: table.selectedEvent = table.model.sourceRow(row.index)
            }

            Row {
                anchors.fill: parent
                Item {
                    width: table.columnWidth(0)
                    height: row.height
                    Image {
                        objectName: "eventDetailIcon"
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        sourceSize: Qt.size(16, 16)
                        // A level the table has no icon for shows as info.
                        source: row.level === "Error" ? "qrc:/home/images/event_error.svg"
                              : row.level === "Warning" ? "qrc:/home/images/event_warning.svg"
                              : "qrc:/home/images/event_info.svg"
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -3
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                table.selectedEvent = table.model.sourceRow(row.index)
                                table.openDetail(row.category, row.detail)
                            }
                        }
                    }
                }
                EventLogCell { width: table.columnWidth(1); text: row.event }
                EventLogCell { width: table.columnWidth(2); text: row.category }
                EventLogCell { width: table.columnWidth(3); text: row.title }
                EventLogCell { width: table.columnWidth(4); text: row.time }
            }
        }
    }

    onModelChanged: selectedEvent = -1

    DetailPopup {
        id: detailPopup
    }
}
