import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Path Generation" page: how target orientations follow a path, which
// target axes follow its movement and normal, the offsets, how a path is
// approximated by points, and whether paths are merged or become separate
// operations. Every field shows the model and writes only a value it does
// not hold yet.
Rectangle {
    id: pane
    objectName: "pathGenerationPane"

    property alias paneModel: pathGen

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    PathGenerationModel { id: pathGen }

    readonly property var axes: ["X", "-X", "Y", "-Y", "Z", "-Z"]

    // One labelled number field over a model property.
    component NumberRow: RowLayout {
        id: row
        property alias text: label.text
        property string key: ""
        property real from: -100000
        property real to: 100000
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        EditPaneText {
            id: label
            Layout.preferredWidth: 150
            height: ui.paneSingleLineControlHeight
        }
        TSpinBox {
            objectName: row.key
            Layout.fillWidth: true
            from: row.from
            to: row.to
            decimals: 2
            value: pathGen[row.key]
            onValueChanged: {
                if (!vtl.fuzzyEqual(pathGen[row.key], value))
                    pathGen[row.key] = value
            }
        }
    }

    // One labelled choice over a model property holding the entry's index.
    component ChoiceRow: RowLayout {
        id: choice
        property alias text: label.text
        property string key: ""
        property var entries: []
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        EditPaneText {
            id: label
            Layout.preferredWidth: 150
            height: ui.paneSingleLineControlHeight
        }
        ListBox {
            objectName: choice.key
            Layout.fillWidth: true
            model: choice.entries
            currentIndex: pathGen[choice.key]
            onActivated: index => pathGen[choice.key] = index
        }
    }

    component FlagRow: TCheckText {
        property string key: ""
        objectName: key
        Layout.leftMargin: ui.paneLeftMargin
        checked: pathGen[key]
        onToggled: pathGen[key] = checked
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Target Orientation")

            ChoiceRow {
                text: qsTr("Method")
                key: "isSphericalInterpolation"
                entries: [qsTr("Profile Tracking"), qsTr("Spherical Interpolation")]
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: !pathGen.isSphericalInterpolation
                spacing: ui.paneUnderControlMargin
                NumberRow { text: qsTr("Work Angle (deg)"); key: "workAngle" }
                NumberRow { text: qsTr("Travel Angle (deg)"); key: "travelAngle" }
                NumberRow { text: qsTr("Spin Angle (deg)"); key: "spinAngle" }
                FlagRow { text: qsTr("Linear Interpolation"); key: "useLinearInterpolation" }
                NumberRow { visible: pathGen.useLinearInterpolation; text: qsTr("End Work Angle (deg)"); key: "endWorkAngle" }
                NumberRow { visible: pathGen.useLinearInterpolation; text: qsTr("End Travel Angle (deg)"); key: "endTravelAngle" }
                NumberRow { visible: pathGen.useLinearInterpolation; text: qsTr("End Spin Angle (deg)"); key: "endSpinAngle" }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: pathGen.isSphericalInterpolation
                spacing: ui.paneUnderControlMargin
                FlagRow { text: qsTr("Z Axis Rotation"); key: "enableZAxisRotation" }
                NumberRow { text: qsTr("Spin Angle (deg)"); key: "sphSpinAngle" }
                NumberRow { visible: pathGen.enableZAxisRotation; text: qsTr("End Spin Angle (deg)"); key: "sphEndSpinAngle" }
            }
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Target Axes")

            ChoiceRow { text: qsTr("Movement Axis"); key: "movementAxis"; entries: pane.axes }
            ChoiceRow { text: qsTr("Normal Axis"); key: "normalAxis"; entries: pane.axes }
            ChoiceRow {
                text: qsTr("Pattern")
                key: "isAlternating"
                entries: [qsTr("Aligned"), qsTr("Alternating")]
            }
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Offsets")

            NumberRow { text: qsTr("Normal Offset (mm)"); key: "normalOffset" }
            NumberRow { text: qsTr("Side Offset (mm)"); key: "sideOffset" }
        }
        FoldLayout {
            objectName: "pathFitting"
            Layout.fillWidth: true
            visible: !pathGen.shouldHideProjParamGroup
            title: qsTr("Path Fitting")

            ChoiceRow {
                text: qsTr("Approximation")
                key: "approximationType"
                entries: [qsTr("Linear"), qsTr("Circular"), qsTr("Constant")]
            }
            NumberRow { text: qsTr("Min Distance (mm)"); key: "minDistance"; from: 0 }
            NumberRow {
                visible: pathGen.approximationType === PathGenerationModel.Linear
                text: qsTr("Max Distance (mm)"); key: "maxDistance"; from: 0
            }
            NumberRow {
                visible: pathGen.approximationType === PathGenerationModel.Linear
                text: qsTr("Max Angle (deg)"); key: "maxAngle"; from: 0
            }
            NumberRow {
                visible: pathGen.approximationType === PathGenerationModel.Circular
                text: qsTr("Max Radius (mm)"); key: "maxRadius"; from: 0
            }
            NumberRow { text: qsTr("Tolerance (mm)"); key: "tolerance"; from: 0 }
            NumberRow {
                visible: pathGen.approximationType === PathGenerationModel.Constant
                text: qsTr("Spacing (mm)"); key: "spacing"; from: 0
            }
        }
        FoldLayout {
            Layout.fillWidth: true
            title: qsTr("Paths")

            FlagRow { text: qsTr("Merge Paths"); key: "shouldMergePaths" }
            FlagRow {
                visible: pathGen.shouldCreateMultipleOperationsVisible
                text: qsTr("Create Multiple Independent Process Operations")
                key: "shouldCreateMultipleOperations"
            }
        }
    }
}
