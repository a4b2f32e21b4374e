import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// An orientation held as a unit quaternion (scalar first), edited either as
// roll, pitch and yaw in degrees or as W, X, Y, Z. The quaternion is the one
// truth: each view is filled from it when shown.
Rectangle {
    id: orientation

    property int lineHeight: ui.paneSingleLineControlHeight
    property int marginValue: ui.paneLeftMargin
    property string boxColor: ui.paneBgColor
    property alias titleText: degreeText.text
    property bool updatingDisplay: false
    property bool editable: true
    property quaternion quaternion: Qt.quaternion(1, 0, 0, 0)
    readonly property quaternion editingQuat: checkBox.checked
        ? normalised(row2.editingWXYZ.scalar, row2.editingWXYZ.x, row2.editingWXYZ.y, row2.editingWXYZ.z)
        : vtl.euler2Quaternion(row1.editingRPY)

    signal inputsClicked()

    // The unit quaternion of (w, x, y, z); the identity where there is no
    // direction to keep (all zero, or a component not finite).
    function normalised(w, x, y, z) {
        const length = Math.sqrt(w * w + x * x + y * y + z * z)
        if (!isFinite(length) || length < 1e-12)
            return Qt.quaternion(1, 0, 0, 0)
        return Qt.quaternion(w / length, x / length, y / length, z / length)
    }

    function setWXYZ(_w, _x, _y, _z) {
        quaternion = normalised(Number(_w), Number(_x), Number(_y), Number(_z))
        updateDisplayValues()
    }
    function setVector4d(v) { setWXYZ(v.w, v.x, v.y, v.z) }
    function setQuaternion(q) { setWXYZ(q.scalar, q.x, q.y, q.z) }
    function clear() { setWXYZ(1, 0, 0, 0) }

    function updateQuaternion() {
        if (updatingDisplay)
            return
        if (checkBox.checked) {
            if (Math.abs(wBox.value) < 1e-6 && Math.abs(xBox.value) < 1e-6 && Math.abs(yBox.value) < 1e-6
                    && Math.abs(zBox.value) < 1e-6)
                wBox.setValue(1.0)
            quaternion = normalised(wBox.value, xBox.value, yBox.value, zBox.value)
        } else {
            quaternion = vtl.euler2Quaternion(row1.rpy)
        }
    }

    function updateDisplayValues() {
        updatingDisplay = true
        if (checkBox.checked) {
            wBox.setValue(quaternion.scalar)
            xBox.setValue(quaternion.x)
            yBox.setValue(quaternion.y)
            zBox.setValue(quaternion.z)
        } else {
            const angles = vtl.quaternion2Euler(quaternion)
            roll.setValue(angles.x)
            pitch.setValue(angles.y)
            yaw.setValue(angles.z)
        }
        updatingDisplay = false
    }

    function setFocus() {
        if (checkBox.checked)
            wBox.setFocus()
        else
            roll.setFocus()
    }

    function rpyToString(d) {
        const angles = vtl.quaternion2Euler(quaternion)
        return [angles.x, angles.y, angles.z].map(v => v.toFixed(d)).join(" ")
    }
    function wxyzToString(d) {
        return [quaternion.scalar, quaternion.x, quaternion.y, quaternion.z].map(v => v.toFixed(d)).join(" ")
    }

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: marginValue
    anchors.rightMargin: marginValue
    height: childrenRect.height
    color: boxColor

    Rectangle {
        id: setting
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: degreeText.implicitHeight
        color: orientation.boxColor

        EditPaneText {
            id: degreeText
            objectName: "degreeText"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            textColor: orientation.editable ? ui.contentTextColor : ui.disabledTextColor
            text: checkBox.checked ? qsTr("Orientation (rotation, WXYZ)")
                                   : qsTr("Orientation (deg, %1)").arg(vtl.eulerFormat)
        }
    }

    CheckBox {
        id: checkBox
        objectName: "quaternionCheckBox"
        anchors.right: setting.right
        anchors.verticalCenter: setting.verticalCenter
        text: qsTr("Quaternion")
        checked: false
        onCheckedChanged: orientation.updateDisplayValues()
    }

    Rectangle {
        id: degree
        anchors.top: setting.bottom
        anchors.topMargin: ui.paneUnderTextMargin
        anchors.left: parent.left
        anchors.right: parent.right
        height: orientation.lineHeight
        color: orientation.boxColor
        enabled: orientation.editable

        RowLayout {
            id: row1
            objectName: "eulerRow"
            readonly property vector3d rpy: Qt.vector3d(roll.value, pitch.value, yaw.value)
            readonly property vector3d editingRPY: Qt.vector3d(roll.editingValue, pitch.editingValue, yaw.editingValue)
            anchors.fill: parent
            spacing: 10
            visible: !checkBox.checked

            TSpinBox {
                id: roll
                objectName: "roll"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                from: -180.0
                to: 180.0
                onInputClicked: orientation.inputsClicked()
                onValueChanged: orientation.updateQuaternion()
            }
            TSpinBox {
                id: pitch
                objectName: "pitch"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                from: -180.0
                to: 180.0
                onInputClicked: orientation.inputsClicked()
                onValueChanged: orientation.updateQuaternion()
            }
            TSpinBox {
                id: yaw
                objectName: "yaw"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                from: -180.0
                to: 180.0
                onInputClicked: orientation.inputsClicked()
                onValueChanged: orientation.updateQuaternion()
            }
        }

        RowLayout {
            id: row2
            objectName: "quaternionRow"
            readonly property quaternion wxyz: Qt.quaternion(wBox.value, xBox.value, yBox.value, zBox.value)
            readonly property quaternion editingWXYZ: Qt.quaternion(wBox.editingValue, xBox.editingValue, yBox.editingValue,
                                                                     zBox.editingValue)
            anchors.fill: parent
            spacing: 10
            visible: checkBox.checked

            TSpinBox {
                id: wBox
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                from: -1.0
                to: 1.0
                decimals: 5
                step: 0.01
                value: 1.0
                onInputClicked: orientation.inputsClicked()
                onValueChanged: orientation.updateQuaternion()
            }
            TSpinBox {
                id: xBox
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                from: -1.0
                to: 1.0
                decimals: 5
                step: 0.01
                onInputClicked: orientation.inputsClicked()
                onValueChanged: orientation.updateQuaternion()
            }
            TSpinBox {
                id: yBox
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                from: -1.0
                to: 1.0
                decimals: 5
                step: 0.01
                onInputClicked: orientation.inputsClicked()
                onValueChanged: orientation.updateQuaternion()
            }
            TSpinBox {
                id: zBox
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                from: -1.0
                to: 1.0
                decimals: 5
                step: 0.01
                onInputClicked: orientation.inputsClicked()
                onValueChanged: orientation.updateQuaternion()
            }
        }
    }
}
