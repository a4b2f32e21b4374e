import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The side bar: the map settings and legend, and the planner.
Rectangle {
    id: bar
    objectName: "optimizeSettingBar"

    required property Item optimizePane

    width: 222
    color: ui.paneBgColor

    TabBar {
        id: tabs
        width: parent.width
        TabButton { objectName: "mappingTab"; text: qsTr("Mapping") }
        TabButton { objectName: "planningTab"; text: qsTr("Planning") }
    }
    StackLayout {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: tabs.currentIndex
        OptimizeMappingPane {
            optimizePane: bar.optimizePane
            enabled: tabs.currentIndex === 0
        }
        OptimizePlanningPane {
            optimizePane: bar.optimizePane
            enabled: tabs.currentIndex === 1
        }
    }
}
