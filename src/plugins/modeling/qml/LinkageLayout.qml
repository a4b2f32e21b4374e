import QtQuick
import plugin.modeling

// The schematic of a four-bar linkage on which the crank pane's user picks
// the link (in link mode) or the joint (in joint mode) to set up. Current
// items are green, set-up ones take their own colour, the rest are grey.
Rectangle {
    id: diagram

    property int crankType: CreateCrankModel.RRRR
    property bool isLinkEditMode: true
    property int linkType: CreateCrankModel.None
    property int jointType: CreateCrankModel.None
    property bool isFixedLinkSetup: false
    property bool isInputLinkSetup: false
    property bool isCouplerLinkSetup: false
    property bool isOutputLinkSetup: false
    property bool isInputJointSetup: false
    property bool isInputCouplerJointSetup: false
    property bool isCouplerOutputJointSetup: false
    property bool isOutputJointSetup: false
    property color currentColor: "#228B22"
    property color notSetupColor: "#A0A0A0"
    property color jointSetupColor: "#8F4B28"

    color: ui.paneBgColor

    LinkageLayoutModel {
        id: layout
    }
    function recalculate() { layout.calculate(width, height, crankType) }
    onWidthChanged: recalculate()
    onHeightChanged: recalculate()
    onCrankTypeChanged: recalculate()
    Component.onCompleted: recalculate()

    component LinkBar: Rectangle {
        id: bar
        property int type
        property string label
        property bool setup
        property color ownColor
        property point at
        property size extent
        property real angle: 0
        x: at.x
        y: at.y
        width: extent.width
        height: extent.height
        visible: extent.width > 0 && extent.height > 0
        transformOrigin: Item.TopLeft
        rotation: angle
        color: diagram.linkType === type ? diagram.currentColor : setup ? ownColor : diagram.notSetupColor
        Text {
            anchors.centerIn: parent
            text: bar.label
            color: "black"
            font.pixelSize: 15
        }
        MouseArea {
            anchors.fill: parent
            enabled: diagram.isLinkEditMode
            onClicked: diagram.linkType = bar.type
        }
    }
    component JointCircle: Rectangle {
        id: joint
        property int type
        property bool setup
        property point at
        readonly property color inner: diagram.jointType === type ? diagram.currentColor
                                                                 : setup ? diagram.jointSetupColor : diagram.notSetupColor
        x: at.x
        y: at.y
        width: layout.jointSize
        height: layout.jointSize
        radius: width / 2
        color: diagram.color
        border.width: 2
        border.color: inner
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.6
            height: width
            radius: width / 2
            color: joint.inner
        }
        MouseArea {
            anchors.fill: parent
            enabled: !diagram.isLinkEditMode
            onClicked: diagram.jointType = joint.type
        }
    }

    LinkBar {
        objectName: "fixedLinkBar"
        type: CreateCrankModel.Fixed; label: qsTr("Fixed Link"); setup: diagram.isFixedLinkSetup; ownColor: "#4A6572"
        at: layout.fixedLinkPos; extent: layout.fixedLinkSize; angle: layout.fixedLinkRotation
    }
    LinkBar {
        objectName: "inputLinkBar"
        type: CreateCrankModel.Input; label: qsTr("Input Link"); setup: diagram.isInputLinkSetup; ownColor: "#A7E8E0"
        at: layout.inputLinkPos; extent: layout.inputLinkSize; angle: layout.inputLinkRotation
    }
    LinkBar {
        objectName: "couplerLinkBar"
        type: CreateCrankModel.Coupler; label: qsTr("Coupler Link"); setup: diagram.isCouplerLinkSetup
        ownColor: "#FCE8A7"
        at: layout.couplerLinkPos; extent: layout.couplerLinkSize; angle: layout.couplerLinkRotation
    }
    LinkBar {
        objectName: "outputLinkBar"
        type: CreateCrankModel.Output; label: qsTr("Output Link"); setup: diagram.isOutputLinkSetup; ownColor: "#80E8D6"
        at: layout.outputLinkPos; extent: layout.outputLinkSize; angle: layout.outputLinkRotation
    }
    JointCircle {
        objectName: "inputJointCircle"
        type: CreateCrankModel.FixedInput; setup: diagram.isInputJointSetup; at: layout.inputJointPos
    }
    JointCircle {
        objectName: "inputCouplerJointCircle"
        type: CreateCrankModel.InputCoupler; setup: diagram.isInputCouplerJointSetup; at: layout.inputCouplerJointPos
    }
    JointCircle {
        objectName: "couplerOutputJointCircle"
        type: CreateCrankModel.CouplerOutput; setup: diagram.isCouplerOutputJointSetup; at: layout.couplerOutputJointPos
    }
    JointCircle {
        objectName: "outputJointCircle"
        type: CreateCrankModel.OutputFixed; setup: diagram.isOutputJointSetup; at: layout.outputJointPos
    }
}
