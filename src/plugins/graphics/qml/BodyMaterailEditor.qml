import QtQuick
import QtQuick.Controls
import plugin.graphics
import vantrel

// The grey levels, shininess and culling of the shared body material.
Column {
    id: editor
    objectName: "bodyMaterialEditor"
    spacing: 6

    MaterialModel { id: material }

    component Row2: Row {
        spacing: 8
        property alias label: caption.text
        EditPaneText { id: caption; width: 110; anchors.verticalCenter: parent.verticalCenter }
    }
    component Level: Slider {
        width: 220
        height: 28
        from: 0
        to: 1
    }

    Row2 {
        label: qsTr("Ambient")
        Level { objectName: "materialAmbient"; value: material.ambient; onMoved: material.ambient = value }
    }
    Row2 {
        label: qsTr("Diffuse")
        Level { objectName: "materialDiffuse"; value: material.diffuse; onMoved: material.diffuse = value }
    }
    Row2 {
        label: qsTr("Specular")
        Level { objectName: "materialSpecular"; value: material.specular; onMoved: material.specular = value }
    }
    Row2 {
        label: qsTr("Emissive")
        Level { objectName: "materialEmissive"; value: material.emissive; onMoved: material.emissive = value }
    }
    Row2 {
        label: qsTr("Shininess")
        Level {
            objectName: "materialShininess"
            to: 128
            value: material.shininess
            onMoved: material.shininess = value
        }
    }
    Row2 {
        label: qsTr("Culling")
        ComboBox {
            id: culling
            objectName: "materialCulling"
            width: 220
            model: ["CULL_NONE", "CULL_CLOCKWISE"]
            Component.onCompleted: currentIndex = material.cullingMode - 1
            onActivated: index => material.cullingMode = index + 1
            Connections {
                target: material
                function onCullingModeChanged() { culling.currentIndex = material.cullingMode - 1 }
            }
        }
    }
}
