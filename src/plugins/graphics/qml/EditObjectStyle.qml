import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// How frames, paths, targets and handles are drawn in the 3D view; every
// value is the view's own setting and kept with the application settings.
Rectangle {
    id: pane
    objectName: "editObjectStyle"
    color: ui.paneBgColor
    implicitWidth: 500
    implicitHeight: content.implicitHeight + 20

    Component.onCompleted: signalAssistant.setActionDialogTitle("Edit Object Style")

    readonly property var sizes: [5, 10, 20, 30, 40, 50, 60, 80, 100]

    component Row2: Row {
        spacing: 8
        property alias label: caption.text
        EditPaneText { id: caption; width: 220; anchors.verticalCenter: parent.verticalCenter }
    }
    component SizeRow: Row2 {
        id: sizeRow
        property string property
        ComboBox {
            objectName: "styleSize_" + sizeRow.property
            width: 120
            model: pane.sizes
            currentIndex: pane.sizes.indexOf(ogreitem[sizeRow.property])
            onActivated: index => ogreitem[sizeRow.property] = pane.sizes[index]
        }
    }
    component YesNoRow: Row2 {
        id: yesNo
        property string property
        RadioButton {
            objectName: "styleYes_" + yesNo.property
            text: qsTr("Yes")
            checked: ogreitem[yesNo.property] === true
            onClicked: if (ogreitem[yesNo.property] !== true) ogreitem[yesNo.property] = true
        }
        RadioButton {
            objectName: "styleNo_" + yesNo.property
            text: qsTr("No")
            checked: ogreitem[yesNo.property] === false
            onClicked: if (ogreitem[yesNo.property] !== false) ogreitem[yesNo.property] = false
        }
    }

    Column {
        id: content
        x: 10
        y: 10
        width: pane.width - 20
        FoldLayout {
            title: qsTr("Frame Style")
            SizeRow { label: "Frame size"; property: "frameSize" }
            SizeRow { label: "WorkObject size"; property: "wobjSize" }
            SizeRow { label: "Target size"; property: "targetSize" }
            SizeRow { label: "JointTarget size"; property: "jointtargetSize" }
            SizeRow { label: "TCP size"; property: "tcpSize" }
            PushButton {
                objectName: "resetFrameStyle"
                text: qsTr("Reset to Default Settings")
                Layout.preferredWidth: 240
                width: 240
                onClicked: ogreitem.resetFrameStyle()
            }
        }
        FoldLayout {
            title: qsTr("Path Style")
            YesNoRow { label: qsTr("Draw Paths: "); property: "drawSegVisual" }
            YesNoRow { label: qsTr("Draw Path Arrow: "); property: "drawPathArrow" }
            YesNoRow { label: qsTr("Draw Only Z-Axis for Target: "); property: "drawTargetZAxisOnly" }
            YesNoRow { label: qsTr("Draw Targets: "); property: "drawTargetVisual" }
            Row2 {
                label: qsTr("Path Arrow Size Level") + ": "
                ComboBox {
                    id: arrowLevel
                    objectName: "pathArrowSizeLevel"
                    width: 120
                    model: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
                    Component.onCompleted: currentIndex = ogreitem.pathArrowSizeLevel - 1
                    onActivated: index => { if (ogreitem.pathArrowSizeLevel !== index + 1) ogreitem.pathArrowSizeLevel = index + 1 }
                }
            }
        }
        FoldLayout {
            title: qsTr("Handle Style")
            Row2 {
                label: qsTr("Handle Scale: ")
                SpinBox {
                    id: handleScale
                    objectName: "handleScale"
                    width: 140
                    editable: true
                    from: 50
                    to: 1000
                    stepSize: 10
                    value: Math.round(ogreitem.handleScale * 100)
                    validator: DoubleValidator { locale: "C"; bottom: 0.5; top: 10.0; decimals: 2 }
                    textFromValue: (value, locale) => (value / 100).toFixed(2)
                    valueFromText: (text, locale) => Math.round(Number(text) * 100)
                    onValueModified: ogreitem.handleScale = value / 100
                }
            }
        }
    }
}
