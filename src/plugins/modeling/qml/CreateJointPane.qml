import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// One joint of the mechanism being defined: its links, type, axis (shown in
// the base frame), limits (shown as nominal values), activity and index. The
// axis is previewed in the 3D view, and "Jog Axis" turns the child link
// about it until the slider is released.
Rectangle {
    id: pane

    color: ui.paneBgColor

    property var parentModel: null
    property string warning: ""
    property bool pairLegal: false
    property bool axisConfigured: true
    property bool twoPoints: true
    readonly property bool isNew: jointModel.jointId === 0
    readonly property bool revolute: jointModel.jointType === CreateJointModel.Revolute
    readonly property bool nameOk: parentModel !== null
                                   && ((!isNew && nameInput.displayText === parentModel.getJointName(jointModel.jointId))
                                       || Number(nameManager.isNameValidAndInUse(parentModel, nameInput.displayText))
                                          === NameManager.ErrorType.None)
    readonly property bool okEnabled: pairLegal && axisConfigured && warning === "" && nameOk
    // The standard value 0 on the slider.
    readonly property real jogZero: jointModel.reversed ? -jointModel.nominalZero : jointModel.nominalZero

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    CreateJointModel {
        id: jointModel
    }

    function init(id) {
        jointModel.initData(id, parentModel)
        warning = ""
        twoPoints = true
        nameInput.text = jointModel.name
        const p = jointModel.pos
        const d = jointModel.dir
        firstPoint.setPos(p.minus(d.times(100)))
        secondPoint.setPos(p.plus(d.times(100)))
        pointInput.setPos(p)
        directionInput.setPos(d)
        axisConfigured = true
        const limits = jointModel.shownLimits()
        minLimit.setValue(limits[0])
        maxLimit.setValue(limits[1])
        parentList.currentIndex = parentList.indexOfValue(jointModel.parentLinkId)
        if (isNew) {
            const next = parentList.currentIndex + 1
            childList.currentIndex = next < childList.count ? next : -1
        } else {
            childList.currentIndex = childList.indexOfValue(jointModel.childLinkId)
        }
        checkPair()
        childActionDialog.title = isNew ? qsTr("Create Joint") : qsTr("Modify Joint - ") + jointModel.name
        if (jointModel.childLinkId !== 0)
            parentModel.setLinkVisualHighlighted(jointModel.childLinkId)
        updateAxis()
        firstPoint.setFocusX()
    }

    function checkPair() {
        const parent = parentList.currentIndex >= 0 ? parentList.currentValue : 0
        const child = childList.currentIndex >= 0 ? childList.currentValue : 0
        pairLegal = false
        if (child === 0 || child === undefined)
            return
        if (child === parent) {
            warning = qsTr("The parent and child link cannot be the same")
            return
        }
        const other = jointModel.getLinkParentJoint(child)
        if (other !== 0 && other !== jointModel.jointId) {
            warning = qsTr("The child link is already used by joint ") + jointModel.jointName(other)
            return
        }
        if (child === parentModel.baseLinkId) {
            warning = qsTr("Base link cannot be selected as child link")
            return
        }
        jointModel.parentLinkId = parent
        jointModel.childLinkId = child
        pairLegal = true
        warning = ""
    }

    function updateAxis() {
        const p = pointInput.editingPos
        const d = directionInput.editingPos
        jointModel.pos = p
        if (d.length() < 1e-9) {
            jointModel.setPreJointInvisible()
            axisConfigured = false
            return
        }
        jointModel.dir = d.normalized()
        jointModel.setPreviewedJointVisible(p, d.normalized())
        axisConfigured = true
    }
    function pointsEdited() {
        const a = firstPoint.editingPos
        const b = secondPoint.editingPos
        pointInput.setPos(a.plus(b).times(0.5))
        directionInput.setPos(b.minus(a))
        updateAxis()
    }
    function checkIndex() {
        if (jointModel.isActive && jointModel.isIndexUsed(indexBox.value))
            warning = qsTr("Active joint %1 already exists!").arg(indexBox.value)
        else if (warning.startsWith(qsTr("Active joint")))
            warning = ""
    }
    function checkLimits() {
        const range = 1000000.0
        const lower = minLimit.value
        const upper = maxLimit.value
        if (Math.abs(lower) > range || Math.abs(upper) > range)
            warning = qsTr("The limit should be within %1 to %2").arg(-range).arg(range)
        else if (lower > upper)
            warning = qsTr("The minimum limit cannot be greater than the maximum limit")
        else if (warning.startsWith(qsTr("The limit")) || warning.startsWith(qsTr("The minimum")))
            warning = ""
    }
    function store() {
        jointModel.storeLimits(minLimit.value, maxLimit.value)
        if (jointModel.isActive)
            jointModel.index = indexBox.value
        if (isNew)
            jointModel.createJoint()
        else
            jointModel.modifyJoint()
    }
    function recentre() { jogSlider.value = jogZero }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) {
            pane.parentModel = args[1]
            pane.init(Number(args[0]))
        }
    }
    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onSnappedPositionClicked(x, y, z, modifiers) {
            if (!pane.parentModel)
                return
            const p = pane.parentModel.getRelPosToBf(x, y, z)
            for (const input of [firstPoint, secondPoint, pointInput]) {
                if (input.selected) {
                    input.setPos(p)
                    if (input === pointInput)
                        pane.updateAxis()
                    else
                        pane.pointsEdited()
                }
            }
        }
    }
    Component.onDestruction: {
        jointModel.resetChildLinkPose()
        if (isNew && parentModel)
            parentModel.removePreviewedVisual()
    }

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Joint Name") }
        TTextInput {
            id: nameInput
            objectName: "jointNameInput"
            width: column.width
            height: ui.paneSingleLineControlHeight
            onDisplayTextChanged: if (pane.nameOk) jointModel.name = displayText
        }

        WhyDisabled {
        reason: qsTr("The joints of a robot are revolute.")
        Row {
            spacing: 8
            enabled: !jointModel.isManipulator
            RadioButton {
                objectName: "revolute"
                text: qsTr("Revolute")
                enabled: !jointModel.isManipulator
                checked: pane.revolute
                onClicked: {
                    jointModel.jointType = CreateJointModel.Revolute
                    minLimit.setValue(-180)
                    maxLimit.setValue(180)
                }
            }
            RadioButton {
                objectName: "prismatic"
                text: qsTr("Prismatic")
                enabled: !jointModel.isManipulator
                checked: !pane.revolute
                onClicked: {
                    jointModel.jointType = CreateJointModel.Prismatic
                    minLimit.setValue(-1000)
                    maxLimit.setValue(1000)
                }
            }
        }
        }

        Row {
            spacing: 8
            Column {
                width: (column.width - 8) / 2
                EditPaneText { text: qsTr("Parent Link") }
                WhyDisabled {
                reason: qsTr("The first joint starts at the base link.")
                ListBox {
                    id: parentList
                    objectName: "parentLinkList"
                    width: parent.width
                    height: ui.paneSingleLineControlHeight
                    enabled: jointModel.isParentLinkEnabled
                    model: jointModel.links
                    textRole: "name"
                    valueRole: "id"
                    onActivated: pane.checkPair()
                }
                }
            }
            Column {
                width: (column.width - 8) / 2
                EditPaneText { text: qsTr("Child Link") }
                ListBox {
                    id: childList
                    objectName: "childLinkList"
                    width: parent.width
                    height: ui.paneSingleLineControlHeight
                    model: jointModel.links
                    textRole: "name"
                    valueRole: "id"
                    onActivated: {
                        pane.parentModel.setLinkVisualHighlighted(currentValue)
                        pane.checkPair()
                    }
                }
            }
        }

        Row {
            spacing: 8
            RadioButton {
                objectName: "twoPoints"
                text: qsTr("Two Points")
                checked: pane.twoPoints
                onClicked: {
                    const p = pointInput.editingPos
                    const d = directionInput.editingPos
                    firstPoint.setPos(p.minus(d.times(0.5)))
                    secondPoint.setPos(p.plus(d.times(0.5)))
                    pane.twoPoints = true
                }
            }
            RadioButton {
                objectName: "pointAndDirection"
                text: qsTr("Point and Direction")
                checked: !pane.twoPoints
                onClicked: pane.twoPoints = false
            }
        }
        PointInput {
            id: firstPoint
            objectName: "firstAxisPoint"
            visible: pane.twoPoints
            width: column.width
            text: qsTr("First Position (mm)")
            onClicked: { selected = true; secondPoint.selected = false; pointInput.selected = false }
            onEditingPosChanged: if (pane.twoPoints) pane.pointsEdited()
        }
        PointInput {
            id: secondPoint
            objectName: "secondAxisPoint"
            visible: pane.twoPoints
            width: column.width
            text: qsTr("Second Position (mm)")
            onClicked: { selected = true; firstPoint.selected = false; pointInput.selected = false }
            onEditingPosChanged: if (pane.twoPoints) pane.pointsEdited()
        }
        PointInput {
            id: pointInput
            objectName: "axisPoint"
            visible: !pane.twoPoints
            width: column.width
            text: qsTr("Position (mm)")
            onClicked: { selected = true; firstPoint.selected = false; secondPoint.selected = false }
            onEditingPosChanged: if (!pane.twoPoints) pane.updateAxis()
        }
        PointInput {
            id: directionInput
            objectName: "axisDirection"
            visible: !pane.twoPoints
            width: column.width
            text: qsTr("Direction")
            onEditingPosChanged: if (!pane.twoPoints) pane.updateAxis()
        }
        PushButton {
            objectName: "reverseAxis"
            width: 200
            text: qsTr("Reverse Axis Direction")
            onClicked: {
                if (pane.twoPoints) {
                    const a = firstPoint.editingPos
                    firstPoint.setPos(secondPoint.editingPos)
                    secondPoint.setPos(a)
                    pane.pointsEdited()
                } else {
                    directionInput.setPos(directionInput.editingPos.times(-1))
                    pane.updateAxis()
                }
            }
        }

        NumberRow {
            id: minLimit
            objectName: "minLimit"
            width: column.width
            text: pane.revolute ? qsTr("Min Limit (deg)") : qsTr("Min Limit (mm)")
            // Wider than the accepted range, so that a limit typed past it is
            // named in the warning instead of being clamped without a word.
            from: -1e7
            to: 1e7
            onValueChanged: pane.checkLimits()
        }
        NumberRow {
            id: maxLimit
            objectName: "maxLimit"
            width: column.width
            text: pane.revolute ? qsTr("Max Limit (deg)") : qsTr("Max Limit (mm)")
            from: -1e7
            to: 1e7
            onValueChanged: pane.checkLimits()
        }

        Row {
            spacing: 8
            CheckBox {
                id: activeBox
                objectName: "setAsActiveJoint"
                text: qsTr("Set as Active Joint")
                checked: jointModel.isActive
                onClicked: {
                    jointModel.isActive = checked
                    if (checked)
                        jointModel.index = indexBox.value
                    pane.checkIndex()
                }
            }
            TSpinBox {
                id: indexBox
                objectName: "jointIndex"
                visible: jointModel.isActive
                width: 120
                height: ui.paneSingleLineControlHeight
                anchors.verticalCenter: parent.verticalCenter
                decimals: 0
                from: 1
                to: 99
                step: 1
                value: jointModel.index
                onValueChanged: {
                    if (jointModel.isActive)
                        jointModel.index = value
                    pane.checkIndex()
                }
            }
        }
        CheckBox {
            objectName: "setAsOldJ3"
            text: qsTr("Set as Old J3")
            visible: !jointModel.isActive && jointModel.oldJ3Possible
            checked: jointModel.index === 7
            onClicked: {
                if (checked) {
                    if (jointModel.isIndexUsed(7))
                        pane.warning = qsTr("The old J3 already exists.")
                    else
                        jointModel.index = 7
                } else {
                    jointModel.index = 0
                    pane.warning = ""
                }
            }
        }

        Row {
            spacing: 8
            EditPaneText { text: qsTr("Create Reversed Joint"); anchors.verticalCenter: parent.verticalCenter }
            RadioButton {
                objectName: "reversedTrue"
                text: qsTr("True")
                checked: jointModel.reversed
                onClicked: { jointModel.reversed = true; pane.recentre() }
            }
            RadioButton {
                objectName: "reversedFalse"
                text: qsTr("False")
                checked: !jointModel.reversed
                onClicked: { jointModel.reversed = false; pane.recentre() }
            }
        }
        NumberRow {
            objectName: "nominalZero"
            width: column.width
            text: qsTr("Nominal Zero")
            value: jointModel.nominalZero
            onValueChanged: {
                jointModel.nominalZero = value
                pane.recentre()
            }
        }

        EditPaneText { text: qsTr("Jog Axis") }
        Row {
            spacing: 6
            Text {
                width: 60
                color: ui.contentTextColor
                text: minLimit.value.toFixed(2)
                anchors.verticalCenter: parent.verticalCenter
            }
            WhyDisabled {
            reason: qsTr("Choose a child link and an axis direction first.")
            Slider {
                id: jogSlider
                objectName: "jogAxis"
                width: column.width - 2 * 66 - 60
                enabled: pane.pairLegal && pane.axisConfigured
                from: minLimit.value
                to: maxLimit.value
                value: pane.jogZero
                onPressedChanged: {
                    if (pressed) {
                        jointModel.getChildLinkPose(jointModel.childLinkId)
                    } else {
                        jointModel.resetChildLinkPose()
                        pane.recentre()
                    }
                }
                onMoved: {
                    const standard = (jointModel.reversed ? -value : value) - jointModel.nominalZero
                    jointModel.jogPreviewedJoint(standard, jointModel.jointType)
                }
            }
            }
            Text {
                width: 60
                color: ui.contentTextColor
                text: maxLimit.value.toFixed(2)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "jogValue"
                width: 60
                color: ui.contentTextColor
                text: jogSlider.value.toFixed(2)
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        WarningBox {
            objectName: "jointWarning"
            width: column.width
            visible: pane.warning !== ""
            text: pane.warning
        }
        WhyDisabled {
            anchors.right: parent.right
            reason: !pane.pairLegal ? qsTr("Choose a parent and a child link that make a joint.")
                  : !pane.axisConfigured ? qsTr("The axis direction is zero.")
                  : pane.warning !== "" ? pane.warning : qsTr("The name is empty, not valid or taken.")
        Row {
            spacing: 8
            enabled: pane.okEnabled
            PushButton {
                objectName: "jointOk"
                text: qsTr("OK")
                enabled: pane.okEnabled
                onClicked: {
                    pane.store()
                    childActionDialog.close()
                }
            }
            PushButton {
                objectName: "jointApply"
                text: qsTr("Apply")
                visible: pane.isNew
                enabled: pane.okEnabled
                onClicked: {
                    pane.store()
                    pane.init(0)
                }
            }
        }
        }
    }
}
