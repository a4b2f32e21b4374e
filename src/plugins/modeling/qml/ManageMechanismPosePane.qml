import QtQuick
import QtQuick.Controls
import vantrel
import plugin.modeling

// The stored poses of one mechanism: the home pose and the common poses,
// listed with their joint values, added, edited and removed with the joint
// sliders. Opened with the mechanism's id. Every change is one undo step,
// and the list follows undo and redo.
Rectangle {
    id: pane
    objectName: "manageMechanismPosePane"
    color: ui.paneBgColor
    implicitWidth: 460
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    property int selectedRow: -1
    property bool adding: false
    property bool editing: false
    // Bumped on every change of the rows, so that the name check asks again.
    property int revision: 0
    property real nameColumnWidth: 100
    property real valueColumnWidth: 200
    readonly property bool homeSelected: selectedRow === 0
    readonly property string selectedName: selectedRow >= 0 && revision >= 0
                                           ? poseModel.data(poseModel.index(selectedRow, 0), ManageMechanismPoseModel.NameRole)
                                           : ""
    readonly property var nameError: {
        const name = poseName.displayText
        if (revision < 0)
            return NameManager.ErrorType.None
        if (editing && name === selectedName)
            return NameManager.ErrorType.None
        return nameManager.isNameValidAndInUse(poseModel, name)
    }
    readonly property bool nameOk: Number(nameError) === NameManager.ErrorType.None

    ManageMechanismPoseModel {
        id: poseModel
        onModelReset: pane.rowsChanged()
        onRowsInserted: pane.rowsChanged()
        onRowsRemoved: pane.rowsChanged()
        onDataChanged: pane.rowsChanged()
    }

    // The columns only widen: each row widens them to its texts as it is made.
    function rowsChanged() { ++revision }
    function widen(nameWidth, valueWidth) {
        nameColumnWidth = Math.max(nameColumnWidth, Math.ceil(nameWidth))
        valueColumnWidth = Math.max(valueColumnWidth, Math.ceil(valueWidth))
    }
    function selectRow(row) {
        selectedRow = row
        poseName.text = selectedName
        sliders.paneModel.setJointValues(poseModel.data(poseModel.index(row, 0), ManageMechanismPoseModel.JointValuesRole))
    }
    function endEditing() {
        adding = false
        editing = false
        selectedRow = -1
    }
    function accept() {
        const values = sliders.paneModel.values
        if (adding)
            poseModel.createCommonPose(poseName.displayText, values)
        else if (homeSelected)
            poseModel.modifyHomePose(values)
        else
            poseModel.modifyCommonPose(selectedRow, poseName.displayText, values)
        endEditing()
    }

    component Header: Text {
        height: ui.tableHeaderHeightShort
        leftPadding: 6
        verticalAlignment: Text.AlignVCenter
        color: ui.contentTextColor
        font.bold: true
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Poses") }
        Rectangle {
            width: content.width
            height: ui.tableHeaderHeightShort + 6 * ui.tableRowHeight
            color: ui.paneControlColor
            border.color: ui.borderColor
            enabled: !pane.adding
            clip: true

            ListView {
                id: poseList
                objectName: "poseList"
                anchors.fill: parent
                anchors.margins: 1
                contentWidth: pane.nameColumnWidth + pane.valueColumnWidth
                flickableDirection: Flickable.AutoFlickIfNeeded
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                model: poseModel
                headerPositioning: ListView.OverlayHeader
                header: Rectangle {
                    z: 2
                    width: Math.max(poseList.width, pane.nameColumnWidth + pane.valueColumnWidth)
                    height: ui.tableHeaderHeightShort
                    color: ui.tableHeaderColor
                    Row {
                        Header { width: pane.nameColumnWidth; text: qsTr("Pose Name") }
                        Header { width: pane.valueColumnWidth; text: qsTr("Pose Value") }
                    }
                }
                delegate: ManageMechanismPoseDelegate {
                    width: Math.max(poseList.width, nameWidth + valueWidth)
                    nameWidth: pane.nameColumnWidth
                    valueWidth: pane.valueColumnWidth
                    selected: index === pane.selectedRow
                    onClicked: pane.selectRow(index)
                    onNameTextWidthChanged: pane.widen(nameTextWidth, valueTextWidth)
                    onValueTextWidthChanged: pane.widen(nameTextWidth, valueTextWidth)
                    Component.onCompleted: pane.widen(nameTextWidth, valueTextWidth)
                }
                ScrollBar.vertical: ScrollBar {}
                ScrollBar.horizontal: ScrollBar {}
            }
        }

        Row {
            spacing: 10
            enabled: !pane.adding
            WhyDisabled {
                reason: pane.adding ? qsTr("A pose is being added.") : ""
                PushButton {
                    objectName: "addPoseButton"
                    text: qsTr("Add")
                    onClicked: {
                        pane.editing = false
                        pane.selectedRow = -1
                        poseName.text = nameManager.nextName(poseModel, "Pose", 1)
                        pane.adding = true
                    }
                }
            }
            WhyDisabled {
                reason: pane.adding ? qsTr("A pose is being added.") : qsTr("Select a pose in the list.")
                PushButton {
                    objectName: "editPoseButton"
                    text: qsTr("Edit")
                    enabled: pane.selectedRow >= 0
                    onClicked: pane.editing = true
                }
            }
            WhyDisabled {
                reason: pane.adding ? qsTr("A pose is being added.")
                      : pane.homeSelected ? qsTr("The home pose cannot be removed.")
                                          : qsTr("Select a pose in the list.")
                PushButton {
                    objectName: "removePoseButton"
                    text: qsTr("Remove")
                    enabled: pane.selectedRow > 0
                    onClicked: {
                        const row = pane.selectedRow
                        pane.endEditing()
                        poseModel.removeCommonPose(row)
                    }
                }
            }
        }

        Column {
            objectName: "poseEditArea"
            width: content.width
            spacing: ui.paneUnderControlMargin
            visible: pane.adding || pane.editing
            // The name field's warning bubble lies over the sliders.
            z: 1

            EditPaneText { text: qsTr("Pose Name") }
            TTextInput {
                id: poseName
                objectName: "poseNameInput"
                width: content.width
                enabled: !(pane.editing && pane.homeSelected)
                errorType: pane.nameError
                z: 1
            }
            JogJointSliderEx {
                id: sliders
                objectName: "poseJointSliders"
                width: content.width
                objId: poseModel.mechanismId
                useCommand: false
                titleVisible: true
            }
            Row {
                spacing: 10
                anchors.right: parent.right
                WhyDisabled {
                    reason: qsTr("Give the pose a valid name that no other pose has.")
                    PushButton {
                        objectName: "poseOkButton"
                        text: qsTr("OK")
                        enabled: pane.nameOk
                        onClicked: pane.accept()
                    }
                }
                PushButton {
                    objectName: "poseCancelButton"
                    text: qsTr("Cancel")
                    onClicked: pane.endEditing()
                }
            }
        }
    }
}
