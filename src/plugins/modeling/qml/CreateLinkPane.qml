import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// One link of the mechanism being defined: its name, whether it is the base
// link, and the parts and assemblies it is made of.
Rectangle {
    id: pane

    color: ui.paneBgColor

    property var parentModel: null
    property string warning: ""
    readonly property bool isNew: linkModel.linkId === 0
    readonly property bool nameOk: parentModel !== null
                                   && ((!isNew && nameInput.displayText === parentModel.getLinkName(linkModel.linkId))
                                       || Number(nameManager.isNameValidAndInUse(parentModel, nameInput.displayText))
                                          === NameManager.ErrorType.None)
    readonly property bool okEnabled: linkModel.geometryList.geometryCount > 0 && nameOk

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    CreateLinkModel {
        id: linkModel
    }

    function init(id) {
        linkModel.initData(id, parentModel)
        nameInput.text = linkModel.name
        geometry.geometryId = 0
        geometry.checked = true
        warning = ""
        childActionDialog.title = id === 0 ? qsTr("Create Link") : qsTr("Modify Link - ") + linkModel.name
    }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) {
            pane.parentModel = args[1]
            pane.init(Number(args[0]))
        }
    }
    Component.onDestruction: if (isNew && parentModel) parentModel.removePreviewedVisual()

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Link Name") }
        TTextInput {
            id: nameInput
            objectName: "linkNameInput"
            width: column.width
            height: ui.paneSingleLineControlHeight
            onDisplayTextChanged: if (pane.nameOk) linkModel.name = displayText
        }
        WhyDisabled {
        reason: qsTr("The mechanism has a base link already.")
        CheckBox {
            objectName: "setAsBaseLink"
            text: qsTr("Set as BaseLink")
            enabled: pane.parentModel !== null
                     && (pane.parentModel.baseLinkId === 0 || pane.parentModel.baseLinkId === linkModel.linkId)
            checked: linkModel.isBaseLink
            onClicked: if (checked !== linkModel.isBaseLink) linkModel.isBaseLink = checked
        }
        }
        GeometrySelection {
            id: geometry
            width: column.width
            model: linkModel.geometryList
            parentModel: linkModel
            onSelectionValidated: (msg) => pane.warning = msg
        }
        WarningBox {
            objectName: "linkWarning"
            width: column.width
            visible: pane.warning !== ""
            text: pane.warning
        }
        WhyDisabled {
            anchors.right: parent.right
            reason: linkModel.geometryList.geometryCount === 0 ? qsTr("Pick at least one part or assembly for the link.")
                                                                : qsTr("The name is empty, not valid or taken.")
        Row {
            spacing: 8
            PushButton {
                objectName: "linkOk"
                text: qsTr("OK")
                enabled: pane.okEnabled
                onClicked: {
                    if (pane.isNew)
                        linkModel.createLink()
                    else
                        linkModel.modifyLink()
                    childActionDialog.close()
                }
            }
            PushButton {
                objectName: "linkApply"
                text: qsTr("Apply")
                visible: pane.isNew
                enabled: pane.okEnabled
                onClicked: {
                    linkModel.createLink()
                    pane.init(0)
                }
            }
            // Read by the holder: the row is as enabled as its buttons.
            enabled: pane.okEnabled
        }
        }
    }
}
