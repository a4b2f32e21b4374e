import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.taskdata

// The teach pane in tabs: the current instruction and the teach keys on
// top, the ways of moving the robot ("Translate", "Joint Jog", "External
// Axis", "Set Tcp Pose") in the middle, and on the right the mechanism
// poses and what a taught move takes (its motion, speed and zone, its tool
// and work object). While a step size is edited everything else waits.
// Opened with [operation or instruction id].
Rectangle {
    id: pane
    objectName: "teachInstructionPaneNew"
    color: ui.paneBgColor

    readonly property alias model: teachModel
    readonly property int sideWidth: 210
    readonly property bool stepEditing: teachModel.isStepEditing

    implicitWidth: 650
    implicitHeight: 410
    width: 650
    height: 410

    TeachInstructionModel { id: teachModel }

    // A tab's page, or the side column: a column that scrolls vertically.
    component TeachFlickable: Flickable {
        id: flickable
        default property alias columnData: column.data
        contentWidth: width
        contentHeight: column.implicitHeight + ui.paneTopMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Column {
            id: column
            y: ui.paneTopMargin
            width: flickable.width - 10
            spacing: ui.paneUnderControlMargin
        }
    }

    // A titled box of the side column.
    component TeachBox: Column {
        id: box
        property string title: ""
        default property alias boxData: boxContent.data
        width: parent ? parent.width : 0
        spacing: ui.paneUnderTextMargin
        Rectangle {
            width: box.width
            height: 30
            color: "#3C3C3C"
            NormalText {
                x: ui.paneLeftMargin
                anchors.verticalCenter: parent.verticalCenter
                text: box.title
            }
        }
        Column {
            id: boxContent
            width: box.width
            spacing: ui.paneUnderControlMargin
        }
    }

    Column {
        id: top
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        NormalText {
            id: teachError
            objectName: "teachError"
            width: top.width
            visible: text.length > 0
            color: "#ff6b6b"
            wrapMode: Text.Wrap
            text: teachModel.errorText
        }
        TeachInstructionBar {
            width: top.width
            enabled: !pane.stepEditing
            teachModel: pane.model
            onTaught: transform.zeroInputs()
        }
    }

    TabBar {
        id: tabs
        objectName: "teachTabs"
        x: ui.paneLeftMargin
        anchors.top: top.bottom
        anchors.topMargin: ui.paneUnderControlMargin
        width: pane.width - 2 * ui.paneLeftMargin - pane.sideWidth - ui.paneUnderControlMargin
        enabled: !pane.stepEditing
        TabButton { objectName: "teachTranslateTab"; text: qsTr("Translate"); enabled: teachModel.transformEnabled }
        TabButton { objectName: "teachJointJogTab"; text: qsTr("Joint Jog") }
        TabButton { objectName: "teachExternalAxisTab"; text: qsTr("External Axis") }
        TabButton { objectName: "teachTcpPoseTab"; text: qsTr("Set Tcp Pose") }
    }

    StackLayout {
        id: pages
        x: tabs.x
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ui.paneTopMargin
        width: tabs.width
        currentIndex: tabs.currentIndex

        TeachFlickable {
            objectName: "TeachTranslatePage"
            enabled: teachModel.transformEnabled
            TeachTransformControls {
                id: transform
                width: parent.width
                teachModel: pane.model
            }
        }
        TeachFlickable {
            objectName: "TeachJointJogPage"
            enabled: !pane.stepEditing
            EditPaneText { text: qsTr("Joint Value") }
            JogJointSliderGroup {
                id: teachJointSliders
                objectName: "teachJointSliders"
                width: parent.width
                objectId: teachModel.mechanismId
                useCommand: true
                targetId: teachModel.targetId
            }
        }
        TeachFlickable {
            objectName: "TeachExternalAxisPage"
            enabled: !pane.stepEditing
            NormalText {
                objectName: "teachNoExternalAxis"
                width: parent.width
                wrapMode: Text.Wrap
                visible: teachModel.extAxisList.length === 0
                text: qsTr("The robot's motion group has no external units to jog.")
            }
            TeachExternalAxisControls {
                width: parent.width
                teachModel: pane.model
            }
        }
        TeachFlickable {
            objectName: "TeachTcpPosePage"
            // Offered while the robot holds the tool.
            enabled: teachModel.robholdStatus === TeachInstructionModel.RobHoldStatus.TooldataHold
                     && !pane.stepEditing
            TeachTcpPoseControls {
                width: parent.width
                teachModel: pane.model
            }
        }
    }

    TeachFlickable {
        objectName: "teachSideColumn"
        anchors.top: tabs.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ui.paneTopMargin
        anchors.right: parent.right
        anchors.rightMargin: ui.paneLeftMargin
        width: pane.sideWidth
        enabled: !pane.stepEditing

        TeachMechanismPoses {
            width: parent.width
            teachModel: pane.model
        }
        TeachBox {
            objectName: "teachMotionBox"
            title: qsTr("MOTION")
            TeachMotionControls {
                width: parent.width
                columns: 1
                teachModel: pane.model
            }
        }
        TeachBox {
            objectName: "teachFramesBox"
            title: qsTr("FRAMES")
            TeachFrameControls {
                width: parent.width
                columns: 1
                teachModel: pane.model
            }
        }
    }
}
