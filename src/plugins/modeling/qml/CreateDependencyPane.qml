import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// One coupled joint: the joint that follows, and either one lead joint with
// a factor or a formula over the lead joints' names.
Rectangle {
    id: pane

    color: ui.paneBgColor

    property var parentModel: null
    property string warning: ""
    readonly property bool isNew: dependencyModel.dependencyId === 0
    readonly property bool okEnabled: warning === "" && jointList.currentIndex >= 0
                                      && (dependencyModel.useFactor
                                          ? leadList.currentIndex >= 0 && factor.value !== 0
                                          : formulaText.text !== "")

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    CreateDependencyModel {
        id: dependencyModel
    }

    function check() {
        const joint = jointList.currentIndex >= 0 ? jointList.currentValue : 0
        const lead = leadList.currentIndex >= 0 ? leadList.currentValue : 0
        if (joint !== 0 && dependencyModel.isJointUsedInOtherDependency(joint))
            warning = qsTr("This Joint is already taken by another Dependency")
        else if (joint !== 0 && dependencyModel.useFactor && joint === lead)
            warning = qsTr("The Joint and Lead Joint cannot be the same")
        else
            warning = ""
        return warning === ""
    }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) {
            pane.parentModel = args[1]
            dependencyModel.initData(Number(args[0]), pane.parentModel)
            pane.warning = ""
            if (pane.isNew) {
                jointList.currentIndex = -1
                leadList.currentIndex = -1
                formulaText.text = ""
                childActionDialog.title = qsTr("Create Dependency")
            } else {
                jointList.currentIndex = jointList.indexOfValue(dependencyModel.jointId)
                leadList.currentIndex = dependencyModel.useFactor ? leadList.indexOfValue(dependencyModel.leadJoint) : -1
                formulaText.text = dependencyModel.useFactor ? "" : dependencyModel.formula
                factor.setValue(dependencyModel.factor)
                childActionDialog.title = qsTr("Modify Dependency") + pane.parentModel.getJointName(dependencyModel.jointId)
            }
        }
    }

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Joint") }
        ListBox {
            id: jointList
            objectName: "dependentJointList"
            width: column.width
            height: ui.paneSingleLineControlHeight
            model: dependencyModel.joints
            textRole: "name"
            valueRole: "id"
            displayText: currentIndex < 0 ? qsTr("Select Joint") : currentText
            onActivated: if (pane.check()) dependencyModel.jointId = currentValue
        }
        EditPaneText { text: qsTr("Lead Joint") }
        ListBox {
            id: leadList
            objectName: "leadJointList"
            width: column.width
            height: ui.paneSingleLineControlHeight
            model: dependencyModel.joints
            textRole: "name"
            valueRole: "id"
            displayText: currentIndex < 0 ? qsTr("Select Joint") : currentText
            onActivated: {
                if (!pane.check())
                    return
                if (dependencyModel.useFactor) {
                    dependencyModel.leadJoint = currentValue
                } else {
                    formulaText.insert(formulaText.cursorPosition, currentText)
                    dependencyModel.formula = formulaText.text
                }
            }
        }
        EditPaneText { text: qsTr("Dependency") }
        Row {
            spacing: 8
            RadioButton {
                objectName: "useFactor"
                text: qsTr("Use Factor")
                checked: dependencyModel.useFactor
                onClicked: {
                    dependencyModel.useFactor = true
                    if (pane.check() && leadList.currentIndex >= 0)
                        dependencyModel.leadJoint = leadList.currentValue
                }
            }
            RadioButton {
                objectName: "useFormula"
                text: qsTr("Use Formula")
                checked: !dependencyModel.useFactor
                onClicked: {
                    dependencyModel.useFactor = false
                    pane.warning = ""
                }
            }
        }
        NumberRow {
            id: factor
            objectName: "dependencyFactor"
            width: column.width
            enabled: dependencyModel.useFactor
            text: qsTr("Factor")
            from: -50000
            to: 50000
            step: 1
            onValueChanged: dependencyModel.factor = value
        }
        Rectangle {
            width: column.width
            height: 80
            visible: !dependencyModel.useFactor
            color: ui.paneControlColor
            border.color: ui.borderColor
            TextArea {
                id: formulaText
                objectName: "dependencyFormula"
                anchors.fill: parent
                wrapMode: TextEdit.Wrap
                color: ui.contentTextColor
                enabled: !dependencyModel.useFactor
                textFormat: TextEdit.PlainText
                onEditingFinished: dependencyModel.formula = text
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: formulaMenu.popup()
                }
                TMenu {
                    id: formulaMenu
                    MenuItem { text: qsTr("Copy"); onTriggered: formulaText.copy() }
                    MenuItem { text: qsTr("Paste"); onTriggered: formulaText.paste() }
                    MenuItem { text: qsTr("Select All"); onTriggered: formulaText.selectAll() }
                }
            }
        }
        WarningBox {
            objectName: "dependencyWarning"
            width: column.width
            visible: pane.warning !== ""
            text: pane.warning
        }
        WhyDisabled {
        anchors.right: parent.right
        reason: pane.warning !== "" ? pane.warning
              : jointList.currentIndex < 0 ? qsTr("Choose the joint that follows.")
              : dependencyModel.useFactor ? qsTr("Choose a lead joint and a factor other than 0.")
                                          : qsTr("Write the formula over the lead joints' names.")
        PushButton {
            objectName: "dependencyOk"
            text: qsTr("OK")
            enabled: pane.okEnabled
            onClicked: {
                if (dependencyModel.useFactor)
                    formulaText.text = ""
                else
                    dependencyModel.formula = formulaText.text
                if (pane.isNew)
                    dependencyModel.createDependency()
                else
                    dependencyModel.modifyDependency()
                childActionDialog.close()
            }
        }
        }
    }
}
