import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The "Drive Settings" section: how the stepover between drive curves is
// given, the stepover itself and the motion pattern, shown from the model
// and written straight into it. The panel's signals follow its own writes
// only, never a change that comes from the model.
FoldLayout {
    id: driveSettings

    property DriveSettingsModel model: null
    property bool useMotionPattern: true
    property bool useForRadial: false
    readonly property int textWidth: 140

    signal stepoverTypeChanged()
    signal stepoverChanged()
    signal motionPatternChanged()

    title: qsTr("Drive Settings")

    readonly property var normalModel: [
        { display: qsTr("Constant"), type: DriveSettingsModel.Constant },
        { display: qsTr("Number"), type: DriveSettingsModel.Number }
    ]
    readonly property var radialModel: [
        { display: qsTr("Adaptive Spacing"), type: DriveSettingsModel.Adaptive },
        { display: qsTr("Number"), type: DriveSettingsModel.Number }
    ]
    readonly property var patternModel: [
        { display: qsTr("Zig"), type: DriveSettingsModel.Zig },
        { display: qsTr("Zig Zag"), type: DriveSettingsModel.ZigZag }
    ]

    // Not named after the model's property: the panel has a signal of that name.
    readonly property int currentType: model ? model.stepoverType : -1

    // The first entry holding `value`, -1 when none does.
    function indexOf(entries, value) {
        return entries.findIndex(entry => entry.type === value)
    }

    function stepoverTypeIndex() {
        return indexOf(useForRadial ? radialModel : normalModel, currentType)
    }

    function motionPatternIndex() {
        return indexOf(patternModel, model ? model.motionPattern : -1)
    }

    Rectangle {
        id: driveSettingsRec
        objectName: "driveSettingsRec"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: (patternRec.visible ? patternRec.y + patternRec.height : stepoverText.y + stepoverText.height)
        color: ui.paneBgColor

        EditPaneText {
            id: stepoverTypeText
            objectName: "stepoverTypeText"
            anchors.top: parent.top
            anchors.left: parent.left
            width: driveSettings.textWidth
            height: ui.paneSingleLineControlHeight
            text: qsTr("Stepover")
        }
        ListBox {
            id: stepoverList
            objectName: "stepoverList"
            anchors.left: stepoverTypeText.right
            anchors.right: parent.right
            anchors.verticalCenter: stepoverTypeText.verticalCenter
            model: driveSettings.useForRadial ? driveSettings.radialModel : driveSettings.normalModel
            textRole: "display"
            valueRole: "type"
            currentIndex: driveSettings.stepoverTypeIndex()
            // Every pick writes, also of the entry already current.
            onActivated: index => {
                if (driveSettings.model)
                    driveSettings.model.stepoverType = model[index].type
                currentIndex = Qt.binding(driveSettings.stepoverTypeIndex)
                driveSettings.stepoverTypeChanged()
            }
        }

        EditPaneText {
            id: stepoverText
            objectName: "stepoverText"
            anchors.top: stepoverTypeText.bottom
            anchors.topMargin: ui.paneUnderControlMargin
            anchors.left: parent.left
            width: driveSettings.textWidth
            height: ui.paneSingleLineControlHeight
            text: driveSettings.currentType === DriveSettingsModel.Constant ? qsTr("Distance (mm)")
                  : driveSettings.currentType === DriveSettingsModel.Number ? qsTr("Number")
                  : qsTr("Min Spacing (mm)")
        }
        TSpinBox {
            id: stepover
            objectName: "stepover"
            anchors.left: stepoverText.right
            anchors.right: parent.right
            anchors.verticalCenter: stepoverText.verticalCenter
            from: 0
            to: 1000000
            decimals: driveSettings.currentType === DriveSettingsModel.Number ? 0 : 2
            // Held through every edit, so the owner's later writes still show.
            value: driveSettings.model ? driveSettings.model.stepover : 0
            onValueChanged: {
                const model = driveSettings.model
                if (!model || vtl.fuzzyEqual(model.stepover, value))
                    return
                model.stepover = value
                driveSettings.stepoverChanged()
            }
        }

        Rectangle {
            id: patternRec
            objectName: "patternRec"
            anchors.top: stepoverText.bottom
            anchors.topMargin: ui.paneUnderControlMargin
            anchors.left: parent.left
            anchors.right: parent.right
            height: ui.paneSingleLineControlHeight
            color: "transparent"
            visible: driveSettings.useMotionPattern

            EditPaneText {
                id: patternText
                objectName: "patternText"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: driveSettings.textWidth
                height: ui.paneSingleLineControlHeight
                text: qsTr("Motion Pattern")
            }
            ListBox {
                id: patternlist
                objectName: "patternlist"
                anchors.left: patternText.right
                anchors.right: parent.right
                anchors.verticalCenter: patternText.verticalCenter
                model: driveSettings.patternModel
                textRole: "display"
                valueRole: "type"
                currentIndex: driveSettings.motionPatternIndex()
                onActivated: index => {
                    if (driveSettings.model)
                        driveSettings.model.motionPattern = model[index].type
                    currentIndex = Qt.binding(driveSettings.motionPatternIndex)
                    driveSettings.motionPatternChanged()
                }
            }
        }
    }
}
