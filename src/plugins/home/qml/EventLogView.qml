import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// The event log panel: filters over the table of every event the system
// reported, an auto-scroll switch and the clear button.
Rectangle {
    id: view
    objectName: "eventLogView"
    color: ui.panelColor

    EventLogFilterModel {
        id: shownEvents
        sourceModel: logPaneModel
    }

    function applyFilter() {
        shownEvents.setFilters(categoryBox.chosen, levelBox.chosen, nameBox.chosen, keywordField.text)
        table.relayout()
    }

    // A filter list bound to one of the log's lists; its first entry is
    // "All". The choice survives new entries; a choice that is gone (the log
    // was cleared) falls back to "All".
    component FilterBox: ListBox {
        property string chosen: ""

        width: 150
        anchors.verticalCenter: parent.verticalCenter
        onActivated: index => {
            chosen = index > 0 ? textAt(index) : ""
            view.applyFilter()
        }
        onModelChanged: Qt.callLater(keepChoice)
        function keepChoice() {
            const at = chosen === "" ? 0 : find(chosen, Qt.MatchExactly)
            currentIndex = Math.max(at, 0)
            if (at < 0) {
                chosen = ""
                view.applyFilter()
            }
        }
    }

    component HeaderText: Text {
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: ui.contentTextColor
        font.pixelSize: ui.fontSize
    }

    Rectangle {
        id: header
        objectName: "eventLogHeader"
        width: parent.width
        height: 50
        color: ui.panelAltColor

        Row {
            x: 10
            height: parent.height
            spacing: 8

            HeaderText { text: qsTr("Category:") }
            FilterBox {
                id: categoryBox
                objectName: "eventCategoryBox"
                model: logPaneModel.eventSources
            }
            HeaderText { text: qsTr("Level:") }
            FilterBox {
                id: levelBox
                objectName: "eventLevelBox"
                model: logPaneModel.eventTypes
            }
            HeaderText { text: qsTr("Name:") }
            FilterBox {
                id: nameBox
                objectName: "eventNameBox"
                model: logPaneModel.eventNames
            }
            TTextField {
                id: keywordField
                objectName: "eventKeywordField"
                width: 150
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: qsTr("Keyword")
                onAccepted: view.applyFilter()
                onTextChanged: if (text === "" && shownEvents.keyword !== "") view.applyFilter()
            }
            IconButton {
                objectName: "eventFilterButton"
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/home/images/event_filter.svg"
                tips: qsTr("Filter")
                onClicked: view.applyFilter()
            }
            CheckBox {
                objectName: "eventAutoScroll"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Auto Scroll")
                checked: logPaneModel.autoScroll
                onToggled: logPaneModel.autoScroll = checked
            }
            IconButton {
                objectName: "eventClearButton"
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/home/images/event_clear.svg"
                tips: qsTr("Clear event logs")
                enabled: logPaneModel.count > 0
                onClicked: logPaneModel.clearLogs()
            }
        }
    }

    EventLogTable {
        id: table
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: shownEvents
    }

    Connections {
        target: logPaneModel
        function onScrollToEnd() { Qt.callLater(table.scrollToEnd) }
        function onRowCountChanged() {
            if (logPaneModel.count === 0)
                table.selectedEvent = -1
        }
    }
}
