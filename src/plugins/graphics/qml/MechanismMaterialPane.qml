import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import plugin.graphics
import vantrel

// The shading parameters of the mechanism materials. A parameter the
// material's shader does not draw with shows its default, its control disabled.
Rectangle {
    id: pane
    objectName: "mechanismMaterialPane"
    color: ui.paneBgColor
    implicitWidth: 400
    implicitHeight: content.implicitHeight + 20

    MechanismMaterialModel { id: material }
    readonly property string why: qsTr("The shader of this material does not draw with this parameter")
    function has(name) { return material.parameters.indexOf(name) >= 0 }

    component Row2: Row {
        spacing: 8
        property alias label: caption.text
        EditPaneText { id: caption; width: 130; anchors.verticalCenter: parent.verticalCenter }
    }
    component Level: Slider {
        property string parameter
        width: 200
        height: 28
        from: 0
        to: 1
        enabled: pane.has(parameter)
        opacity: enabled ? 1 : 0.4
        hoverEnabled: true
        ToolTip.visible: hovered && !enabled
        ToolTip.text: pane.why
    }
    component Swatch: Button {
        property color shown
        width: 60
        opacity: enabled ? 1 : 0.4
        ToolTip.visible: hovered && !enabled
        ToolTip.text: pane.why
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
                enabled: pane.has("materialBaseColor")
                onClicked: { colourDialog.target = "baseColor"; colourDialog.selectedColor = material.baseColor; colourDialog.open() }
            }
        }
        Row2 {
            label: qsTr("Emissive")
            Swatch {
                objectName: "emissiveButton"
                shown: material.emissive
                enabled: material.materialFound
                onClicked: { colourDialog.target = "emissive"; colourDialog.selectedColor = material.emissive; colourDialog.open() }
            }
        }
        Row2 {
            label: qsTr("Roughness")
            Level { objectName: "roughnessSlider"; parameter: "materialRoughness"; value: material.roughness; onMoved: material.roughness = value }
        }
        Row2 {
            label: qsTr("Metallic")
            Level { parameter: "materialMetallic"; value: material.metallic; onMoved: material.metallic = value }
        }
        Row2 {
            label: qsTr("Alpha")
            Level { objectName: "alphaSlider"; parameter: "alpha"; value: material.alpha; onMoved: material.alpha = value }
        }
        Row2 {
            label: qsTr("Light Ratio")
            Level { parameter: "phong2PbrLightRatio"; to: 10; value: material.phong2PbrLightRatio; onMoved: material.phong2PbrLightRatio = value }
        }
        Row2 {
            label: qsTr("HDR")
            CheckBox {
                checked: material.hdrEnabled
                enabled: pane.has("hdr")
                opacity: enabled ? 1 : 0.4
                hoverEnabled: true
                ToolTip.visible: hovered && !enabled
                ToolTip.text: pane.why
                onToggled: material.hdrEnabled = checked
            }
        }
        Row2 {
            label: qsTr("Exposure")
            Level {
                parameter: "exposure"
                to: 4
                value: material.exposure
                enabled: pane.has("exposure") && material.hdrEnabled
                ToolTip.text: pane.has("exposure") ? qsTr("Switch HDR on first") : pane.why
                onMoved: material.exposure = value
            }
        }
    }
}
