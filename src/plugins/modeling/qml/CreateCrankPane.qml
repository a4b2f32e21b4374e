import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// A planar four-bar linkage in one pass: on the diagram the user assigns the
// four links (existing links or picked components), then the four joint axes
// (existing joints or a point and direction); OK replaces the definition
// with the linkage and its couplings.
Rectangle {
    id: pane

    color: ui.paneBgColor

    property var parentModel: null
    property string warning: ""
    property bool linkMode: true
    property int previousLink: CreateCrankModel.None
    property int previousJoint: CreateCrankModel.None
    property var linkSetup: [false, false, false, false]
    property var jointSetup: [false, false, false, false]
    readonly property var linkCaptions: [qsTr("Fixed Link"), qsTr("Input Link"), qsTr("Coupler Link"),
                                         qsTr("Output Link"), qsTr("Select Link")]
    readonly property var jointCaptions: [qsTr("Input Joint"), qsTr("Input-Coupler Joint"),
                                          qsTr("Coupler-Output Joint"), qsTr("Output Joint"), qsTr("Select Joint")]

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    CreateCrankModel {
        id: crankModel
    }

    function flagged(list, index, value) {
        const copy = list.slice()
        copy[index] = value
        return copy
    }
    function completeLink(previous) {
        if (previous === CreateCrankModel.None)
            return
        const existing = existingLink.checked && crankModel.selectedId > 0
        const picked = pickComponent.checked && crankModel.geometryList.geometryCount > 0
        if (existing)
            crankModel.setLink(previous)
        else if (picked)
            crankModel.createLink(previous)
        linkSetup = flagged(linkSetup, previous, existing || picked)
    }
    function changeLink(type) {
        if (type === previousLink)
            return
        completeLink(previousLink)
        previousLink = type
        crankModel.setCurrentLinkType(type)
        existingLink.checked = crankModel.useExistingLink
        pickComponent.checked = !crankModel.useExistingLink
        linkList.currentIndex = linkList.indexOfValue(crankModel.selectedId)
        geometry.geometryId = 0
    }
    function completeJoint(previous) {
        if (previous === CreateCrankModel.None)
            return
        const d = directionInput.editingPos
        const existing = existingJoint.checked && crankModel.selectedId > 0
        const axis = setAxis.checked && d.length() > 1e-9
        if (existing)
            crankModel.setJoint(previous)
        else if (axis)
            crankModel.createJoint(previous, pointInput.editingPos, d.normalized())
        jointSetup = flagged(jointSetup, previous, existing || axis)
    }
    function changeJoint(type) {
        if (type === previousJoint)
            return
        completeJoint(previousJoint)
        previousJoint = type
        crankModel.setCurrentJointType(type)
        existingJoint.checked = crankModel.useExistingJoint
        setAxis.checked = !crankModel.useExistingJoint
        jointList.currentIndex = jointList.indexOfValue(crankModel.selectedId)
        pointInput.setPos(crankModel.jointPos)
        directionInput.setPos(crankModel.jointDir)
    }
    function linksWarning() {
        const texts = [qsTr("Fixed link is not set up"), qsTr("Input link is not set up"),
                       qsTr("Coupler link is not set up"), qsTr("Output link is not set up")]
        for (let i = 0; i < 4; ++i)
            if (!linkSetup[i])
                return texts[i]
        return ""
    }
    function jointsWarning() {
        const texts = [qsTr("Input joint is not set up"), qsTr("Input-coupler joint is not set up"),
                       qsTr("Coupler-output joint is not set up"), qsTr("Output joint is not set up")]
        for (let i = 0; i < 4; ++i)
            if (!jointSetup[i])
                return texts[i]
        return ""
    }
    function axisEdited() {
        const d = directionInput.editingPos
        if (setAxis.checked && d.length() > 1e-9)
            crankModel.setPreviewedJointVisible(pointInput.editingPos, d.normalized())
        else
            crankModel.setPreviewedJointInvisible()
    }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) {
            pane.parentModel = args[0]
            crankModel.init(pane.parentModel)
            childActionDialog.title = qsTr("Create Crank")
            // With no link chosen the list and the picked components would
            // be dropped on the first click in the diagram: the fixed link
            // is the one set up first.
            diagram.linkType = CreateCrankModel.Fixed
        }
    }
    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onSnappedPositionClicked(x, y, z, modifiers) {
            if (pane.parentModel && pointInput.selected) {
                pointInput.setPos(pane.parentModel.getRelPosToBf(x, y, z))
                pane.axisEdited()
            }
        }
    }
    Component.onDestruction: if (parentModel) parentModel.removePreviewedVisual()

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Crank Type") }
        ListBox {
            objectName: "crankTypeList"
            width: column.width
            height: ui.paneSingleLineControlHeight
            // The other linkage types have no defined layout or relations.
            model: ["RRRR"]
            currentIndex: 0
        }
        LinkageLayout {
            id: diagram
            objectName: "linkageDiagram"
            width: column.width
            height: 300
            crankType: crankModel.crankType
            isLinkEditMode: pane.linkMode
            isFixedLinkSetup: pane.linkSetup[0]
            isInputLinkSetup: pane.linkSetup[1]
            isCouplerLinkSetup: pane.linkSetup[2]
            isOutputLinkSetup: pane.linkSetup[3]
            isInputJointSetup: pane.jointSetup[0]
            isInputCouplerJointSetup: pane.jointSetup[1]
            isCouplerOutputJointSetup: pane.jointSetup[2]
            isOutputJointSetup: pane.jointSetup[3]
            onLinkTypeChanged: pane.changeLink(linkType)
            onJointTypeChanged: pane.changeJoint(jointType)
        }

        Column {
            visible: pane.linkMode
            width: column.width
            spacing: ui.paneUnderControlMargin
            EditPaneText { objectName: "linkCaption"; text: pane.linkCaptions[diagram.linkType] }
            RadioButton {
                id: existingLink
                objectName: "existingLink"
                text: qsTr("Existing Link ")
                checked: true
                onClicked: geometry.geometryId = 0
            }
            ListBox {
                id: linkList
                objectName: "crankLinkList"
                width: column.width
                height: ui.paneSingleLineControlHeight
                enabled: existingLink.checked
                model: crankModel.links
                textRole: "name"
                valueRole: "id"
                displayText: currentIndex < 0 ? qsTr("Select Link") : currentText
                onActivated: {
                    const text = crankModel.getLinkSelectionWarning(currentValue)
                    pane.warning = text
                    if (text === "")
                        crankModel.selectedId = currentValue
                }
            }
            RadioButton {
                id: pickComponent
                objectName: "selectComponent"
                text: qsTr("Select Component")
                onClicked: geometry.geometryId = 0
            }
            GeometrySelection {
                id: geometry
                width: column.width
                enabled: pickComponent.checked
                checked: pickComponent.checked && pane.linkMode
                selectionTitleVisible: false
                model: crankModel.geometryList
                parentModel: crankModel
                onSelectionValidated: (msg) => pane.warning = msg
            }
        }

        Column {
            visible: !pane.linkMode
            width: column.width
            spacing: ui.paneUnderControlMargin
            EditPaneText { objectName: "jointCaption"; text: pane.jointCaptions[diagram.jointType] }
            RadioButton {
                id: existingJoint
                objectName: "existingJoint"
                text: qsTr("Existing Joint")
                checked: true
                onClicked: pane.axisEdited()
            }
            ListBox {
                id: jointList
                objectName: "crankJointList"
                width: column.width
                height: ui.paneSingleLineControlHeight
                enabled: existingJoint.checked
                model: crankModel.joints
                textRole: "name"
                valueRole: "id"
                displayText: currentIndex < 0 ? qsTr("Select Joint") : currentText
                onActivated: {
                    const text = crankModel.getJointSelectionWarning(currentValue)
                    pane.warning = text
                    if (text === "") {
                        crankModel.selectedId = currentValue
                        crankModel.previewExistingJoint(currentValue)
                    }
                }
            }
            RadioButton {
                id: setAxis
                objectName: "setJointAxis"
                text: qsTr("Set Joint Axis")
                onClicked: pane.axisEdited()
            }
            PointInput {
                id: pointInput
                objectName: "crankAxisPoint"
                width: column.width
                enabled: setAxis.checked
                text: qsTr("Point (mm)")
                onClicked: selected = true
                onEditingPosChanged: { crankModel.jointPos = editingPos; pane.axisEdited() }
            }
            PointInput {
                id: directionInput
                objectName: "crankAxisDirection"
                width: column.width
                enabled: setAxis.checked
                text: qsTr("Direction")
                onEditingPosChanged: { crankModel.jointDir = editingPos; pane.axisEdited() }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            WhyDisabled {
            reason: qsTr("The links are being set up.")
            PushButton {
                objectName: "crankBack"
                text: qsTr("Back")
                enabled: !pane.linkMode
                onClicked: {
                    diagram.jointType = CreateCrankModel.None
                    pane.warning = pane.jointsWarning()
                    pane.linkMode = true
                    crankModel.setPreviewedJointInvisible()
                }
            }
            }
            WhyDisabled {
            reason: qsTr("The links are set up: the joints are being set up now.")
            PushButton {
                objectName: "crankNext"
                text: qsTr("Next")
                enabled: pane.linkMode
                onClicked: {
                    diagram.linkType = CreateCrankModel.None
                    pane.warning = pane.linksWarning()
                    if (pane.warning === "") {
                        pane.linkMode = false
                        // As with the links: the inputs work on a joint from the start.
                        diagram.jointType = CreateCrankModel.FixedInput
                    }
                }
            }
            }
            PushButton {
                objectName: "crankOk"
                text: qsTr("OK")
                onClicked: {
                    diagram.jointType = CreateCrankModel.None
                    diagram.linkType = CreateCrankModel.None
                    pane.warning = pane.linksWarning()
                    if (pane.warning === "")
                        pane.warning = pane.jointsWarning()
                    if (pane.warning === "" && crankModel.create())
                        childActionDialog.close()
                }
            }
        }
        WarningBox {
            objectName: "crankWarning"
            width: column.width
            visible: pane.warning !== ""
            text: pane.warning
        }
    }
}
