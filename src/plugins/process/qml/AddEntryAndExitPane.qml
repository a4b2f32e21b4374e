import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Entry & Exit" page: the lead-in and lead-out moves of a path and the
// overlap of closed loops. An end that is on turns the master on, also when
// it comes from a stored state, and the master turns both ends with it.
Rectangle {
    id: pane
    objectName: "entryExitPane"

    property alias paneModel: entryExit

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    AddEntryAndExitPaneModel { id: entryExit }

    // The master switch turns both ends with it.
    function setMaster(on) {
        if (on === entryExit.enabled)
            return
        entryExit.enabled = on
        entryExit.entryEnabled = on
        entryExit.exitEnabled = on
    }

    component NumberRow: RowLayout {
        id: row
        property alias text: label.text
        property string key: ""
        property real from: 0
        property real to: 1000
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        EditPaneText { id: label; Layout.preferredWidth: 160 }
        TSpinBox {
            objectName: row.key
            Layout.fillWidth: true
            from: row.from
            to: row.to
            decimals: 2
            step: 1.0
            value: entryExit[row.key]
            onValueChanged: {
                if (entryExit[row.key] !== value)
                    entryExit[row.key] = value
            }
        }
    }

    // The controls of one end ("entry" or "exit").
    component EndColumn: ColumnLayout {
        id: end
        property string prefix: ""
        readonly property int method: entryExit[prefix + "LinkingMethod"]
        Layout.fillWidth: true
        spacing: ui.paneUnderControlMargin
        RowLayout {
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            EditPaneText { text: qsTr("Linking Method"); Layout.preferredWidth: 160 }
            ListBox {
                objectName: end.prefix + "LinkingMethod"
                Layout.fillWidth: true
                model: [qsTr("Tangent line"), qsTr("Perpendicular line"), qsTr("Arc"), qsTr("Line and Arc")]
                currentIndex: end.method
                onActivated: index => entryExit[end.prefix + "LinkingMethod"] = index
            }
        }
        RowLayout {
            visible: end.method !== AddEntryAndExitPaneModel.TangentLine
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            EditPaneText { text: qsTr("Side"); Layout.preferredWidth: 160 }
            ListBox {
                objectName: end.prefix + "Side"
                Layout.fillWidth: true
                model: [qsTr("Right"), qsTr("Left")]
                currentIndex: entryExit[end.prefix + "Side"]
                onActivated: index => entryExit[end.prefix + "Side"] = index
            }
        }
        NumberRow {
            visible: end.method !== AddEntryAndExitPaneModel.Arc
            text: qsTr("Line Length"); key: end.prefix + "LineLength"
        }
        NumberRow {
            visible: end.method !== AddEntryAndExitPaneModel.LineAndArc
            text: qsTr("Height Offset"); key: end.prefix + "HeightOffset"; from: -1000
        }
        NumberRow {
            visible: end.method === AddEntryAndExitPaneModel.Arc || end.method === AddEntryAndExitPaneModel.LineAndArc
            text: qsTr("Arc Radius"); key: end.prefix + "ArcRadius"
        }
        NumberRow {
            visible: end.method === AddEntryAndExitPaneModel.Arc || end.method === AddEntryAndExitPaneModel.LineAndArc
            text: qsTr("Arc Angle"); key: end.prefix + "ArcAngle"; to: 240
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        CheckBox {
            objectName: "enabled"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Enable")
            checked: entryExit.enabled
            onToggled: pane.setMaster(checked)
        }
        NumberRow {
            visible: entryExit.closedLoopOverlapVisible
            enabled: entryExit.enabled
            text: qsTr("Closed Loop Overlap"); key: "closedLoopOverlap"
        }
        CheckBox {
            objectName: "entryEnabled"
            Layout.leftMargin: ui.paneLeftMargin
            enabled: entryExit.enabled
            text: qsTr("Entry")
            checked: entryExit.entryEnabled
            onCheckedChanged: if (checked) pane.setMaster(true)
            Component.onCompleted: if (checked) pane.setMaster(true)
            onToggled: entryExit.entryEnabled = checked
        }
        EndColumn { prefix: "entry"; enabled: entryExit.enabled && entryExit.entryEnabled }
        CheckBox {
            objectName: "exitEnabled"
            Layout.leftMargin: ui.paneLeftMargin
            enabled: entryExit.enabled
            text: qsTr("Exit")
            checked: entryExit.exitEnabled
            onCheckedChanged: if (checked) pane.setMaster(true)
            Component.onCompleted: if (checked) pane.setMaster(true)
            onToggled: entryExit.exitEnabled = checked
        }
        EndColumn { prefix: "exit"; enabled: entryExit.enabled && entryExit.exitEnabled }
    }
}
