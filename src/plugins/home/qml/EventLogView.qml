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

            EventLogHeaderText { text: qsTr("Category:") }
            EventLogFilterBox {
                id: categoryBox
                objectName: "eventCategoryBox"
                model: logPaneModel.eventSources
                onChoiceMade: view.applyFilter()
            }
            EventLogHeaderText { text: qsTr("Level:") }
            EventLogFilterBox {
                id: levelBox
                objectName: "eventLevelBox"
                model: logPaneModel.eventTypes
                onChoiceMade: view.applyFilter()
            }
            EventLogHeaderText { text: qsTr("Name:") }
            EventLogFilterBox {
                id: nameBox
                objectName: "eventNameBox"
                model: logPaneModel.eventNames
                onChoiceMade: view.applyFilter()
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
