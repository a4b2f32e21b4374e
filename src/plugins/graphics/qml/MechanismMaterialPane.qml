import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import plugin.graphics
import vantrel

// The shading parameters of the mechanism materials. A parameter the
// material's shader does not have shows its default; a write to it changes
// nothing.
Rectangle {
    id: pane
    objectName: "mechanismMaterialPane"
    color: ui.paneBgColor
    implicitWidth: 400
    implicitHeight: content.implicitHeight + 20

    MechanismMaterialModel { id: material }
    function has(name) { return material.parameters.indexOf(name) >= 0 }

    component Row2: Row {
        spacing: 8
        property alias label: caption.text
        EditPaneText { id: caption; width: 130; anchors.verticalCenter: parent.verticalCenter }
    }
    component Level: Slider {
        width: 200
        height: 28
        from: 0
        to: 1
        opacity: enabled ? 1 : 0.4
    }
    component Swatch: Button {
        property color shown
        width: 60
        contentItem: Rectangle { color: parent.shown; border.color: "gray" }
    }

    ColorDialog {
        id: colourDialog
        property string target: ""
        onAccepted: material[target] = selectedColor
    }

    Column {
        id: content
        x: 10
        y: 10
        spacing: 6
        Row2 {
            label: qsTr("Material")
            ComboBox {
                objectName: "mechanismMaterialName"
                width: 200
                model: material.availableMaterials()
                onActivated: index => material.materialName = model[index]
            }
        }
        Row2 {
            label: qsTr("Base Color")
            Swatch {
                objectName: "baseColorButton"
                shown: material.baseColor
                onClicked: { colourDialog.target = "baseColor"; colourDialog.selectedColor = material.baseColor; colourDialog.open() }
            }
        }
        Row2 {
            label: qsTr("Emissive")
            Swatch {
                objectName: "emissiveButton"
                shown: material.emissive
                onClicked: { colourDialog.target = "emissive"; colourDialog.selectedColor = material.emissive; colourDialog.open() }
            }
        }
        Row2 {
            label: qsTr("Roughness")
            Level { objectName: "roughnessSlider"; value: material.roughness; onMoved: material.roughness = value }
        }
        Row2 {
            label: qsTr("Metallic")
            Level { value: material.metallic; onMoved: material.metallic = value }
        }
        Row2 {
            label: qsTr("Alpha")
            // Alpha changes the drawing only where the pass blends, which
            // the mechanism passes do not.
            Level {
                objectName: "alphaSlider"
                enabled: pane.has("alpha")
                hoverEnabled: true
                ToolTip.visible: hovered && !enabled
                ToolTip.text: qsTr("The shader of this material does not draw with this parameter")
                value: material.alpha
                onMoved: material.alpha = value
            }
        }
        Row2 {
            label: qsTr("Light Ratio")
            Level { to: 10; value: material.phong2PbrLightRatio; onMoved: material.phong2PbrLightRatio = value }
        }
        Row2 {
            label: qsTr("HDR")
            CheckBox {
                objectName: "hdrCheckBox"
                checked: material.hdrEnabled
                onToggled: material.hdrEnabled = checked
            }
        }
        Row2 {
            label: qsTr("Exposure")
            Level {
                objectName: "exposureSlider"
                to: 4
                value: material.exposure
                enabled: material.hdrEnabled
                onMoved: material.exposure = value
            }
        }
    }
}
