import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Approach & Retract" page: the clearance, approach and feed points
// before the first and after the last target, their motion types and
// speeds. A chooser writes only a value the model does not hold yet.
Rectangle {
    id: pane
    objectName: "approachRetractPane"

    property alias paneModel: approach

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    AddApproachRetractInstModel { id: approach }

    // A motion type, speed and distance for one stand-off point.
    component StageRow: RowLayout {
        id: stage
        property string typeKey: ""
        property string speedKey: ""
        property string distanceKey: ""
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        MotionTypeItem {
            objectName: stage.typeKey
            Layout.preferredWidth: 110
            allowedMotionTypes: approach.allowedMotionTypes
            motionType: approach[stage.typeKey]
            onCurrentValueChanged: {
                if (currentValue !== undefined && currentValue !== null && currentValue != approach[stage.typeKey])
                    approach[stage.typeKey] = currentValue
            }
        }
        SpeeddataItem {
            objectName: stage.speedKey
            Layout.preferredWidth: 110
            title: qsTr("Speed")
            taskId: approach.taskId
            speedId: approach[stage.speedKey]
            onCurrentValueChanged: {
                if (currentValue !== undefined && currentValue !== null && currentValue != approach[stage.speedKey])
                    approach[stage.speedKey] = currentValue
            }
        }
        ColumnLayout {
            visible: stage.distanceKey !== ""
            spacing: 0
            EditPaneText { text: qsTr("Distance") }
            TSpinBox {
                objectName: stage.distanceKey
                Layout.preferredWidth: 100
                from: 0
                to: 10000
                decimals: 2
                value: stage.distanceKey !== "" ? approach[stage.distanceKey] : 0
                onValueChanged: {
                    if (stage.distanceKey !== "" && !vtl.fuzzyEqual(approach[stage.distanceKey], value))
                        approach[stage.distanceKey] = value
                }
            }
        }
    }

    component Switch: CheckBox {
        property string key: ""
        objectName: key
        Layout.leftMargin: ui.paneLeftMargin
        checked: approach[key]
        onToggled: approach[key] = checked
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        Switch { text: qsTr("Enable"); key: "enabled" }

        ColumnLayout {
            Layout.fillWidth: true
            enabled: approach.enabled
            spacing: ui.paneUnderControlMargin

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                MotionTypeItem {
                    objectName: "initialMotionType"
                    Layout.preferredWidth: 110
                    title: qsTr("Initial Type")
                    allowedMotionTypes: approach.allowedMotionTypes
                    motionType: approach.initialMotionType
                    onCurrentValueChanged: {
                        if (currentValue !== undefined && currentValue !== null && currentValue != approach.initialMotionType)
                            approach.initialMotionType = currentValue
                    }
                }
                SpeeddataItem {
                    objectName: "initialSpeed"
                    Layout.preferredWidth: 110
                    title: qsTr("Initial Speed")
                    taskId: approach.taskId
                    speedId: approach.initialSpeed
                    onCurrentValueChanged: {
                        if (currentValue !== undefined && currentValue !== null && currentValue != approach.initialSpeed)
                            approach.initialSpeed = currentValue
                    }
                }
                ColumnLayout {
                    spacing: 0
                    EditPaneText { text: qsTr("Direction") }
                    ListBox {
                        objectName: "axis"
                        Layout.preferredWidth: 80
                        model: ["X", "-X", "Y", "-Y", "Z", "-Z"]
                        currentIndex: approach.axis
                        onActivated: index => { if (index >= 0) approach.axis = index }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.rightMargin: ui.paneRightMargin
                Switch { text: qsTr("Clearance"); key: "clearanceEnabled" }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    height: 1
                    color: ui.separatorLineColor
                }
            }
            StageRow {
                enabled: approach.clearanceEnabled
                typeKey: "clearanceMotionType"; speedKey: "clearanceSpeed"; distanceKey: "clearanceDistance"
            }
            Switch { text: qsTr("Approach/Retract Height"); key: "approachRetrachEnabled" }
            StageRow {
                enabled: approach.approachRetrachEnabled
                typeKey: "approachMotionType"; speedKey: "approachSpeed"; distanceKey: "approachDistance"
            }
            Switch { text: qsTr("Feed Height"); key: "feedEnabled" }
            TSpinBox {
                objectName: "feedHeight"
                Layout.leftMargin: ui.paneLeftMargin
                Layout.preferredWidth: 120
                enabled: approach.feedEnabled
                from: 0
                to: 10000
                decimals: 2
                value: approach.feedHeight
                onValueChanged: {
                    if (!vtl.fuzzyEqual(approach.feedHeight, value))
                        approach.feedHeight = value
                }
            }
            Switch { text: qsTr("Only Apply to the Root Operation"); key: "rootOperationOnly" }
        }
    }
}
