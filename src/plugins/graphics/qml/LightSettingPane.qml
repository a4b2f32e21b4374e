import QtQuick
import QtQuick.Controls
import plugin.graphics
import vantrel

// The ambient light and the four directional lights of the scene, one at a
// time: on or off, diffuse and specular grey levels and the direction.
Rectangle {
    id: pane
    objectName: "lightSettingPane"
    color: ui.paneBgColor
    implicitWidth: 380
    implicitHeight: content.implicitHeight + 20

    LightModel { id: lights; objectName: "lightModel" }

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

    Column {
        id: content
        x: 10
        y: 10
        spacing: 6
        Row2 {
            label: qsTr("Ambient")
            Level {
                objectName: "ambientSlider"
                value: lights.ambient
                onMoved: lights.ambient = value
            }
        }
        Row2 {
            label: qsTr("Light")
            ComboBox {
                objectName: "lightIndexBox"
                width: 120
                model: [1, 2, 3, 4]
                currentIndex: lights.lightIndex - 1
                onActivated: index => lights.lightIndex = index + 1
            }
            CheckBox {
                objectName: "lightEnabled"
                text: qsTr("On")
                checked: lights.enabled
                onToggled: lights.enabled = checked
            }
        }
        Row2 {
            label: qsTr("Diffuse")
            Level {
                objectName: "diffuseSlider"
                value: lights.diffuse
                onMoved: lights.diffuse = value
            }
        }
        Row2 {
            label: qsTr("Specular")
            Level {
                objectName: "specularSlider"
                value: lights.specular
                onMoved: lights.specular = value
            }
        }
        Row2 {
            id: directionRow
            label: qsTr("Direction")
            function fill() {
                xField.text = lights.direction.x.toFixed(3)
                yField.text = lights.direction.y.toFixed(3)
                zField.text = lights.direction.z.toFixed(3)
            }
            function commit() {
                const typed = Qt.vector3d(Number(xField.text), Number(yField.text), Number(zField.text))
                if (isNaN(typed.x) || isNaN(typed.y) || isNaN(typed.z) || typed.length() === 0) {
                    fill()
                    return
                }
                if (!typed.fuzzyEquals(lights.direction, 1e-6))
                    lights.direction = typed
            }
            component Axis: TextField {
                width: 70
                validator: DoubleValidator { locale: "C" }
                onEditingFinished: directionRow.commit()
            }
            Axis { id: xField; objectName: "direction_x" }
            Axis { id: yField; objectName: "direction_y" }
            Axis { id: zField; objectName: "direction_z" }
            Component.onCompleted: fill()
            Connections {
                target: lights
                function onDirectionChanged() { directionRow.fill() }
            }
        }
    }
}
