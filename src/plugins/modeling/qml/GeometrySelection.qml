import QtQuick
import QtQuick.Controls
import plugin.modeling
import vantrel

// Picks station parts and assemblies into a GeometrySelectionModel from the
// layout tree (or the 3D view, which selects in it): each single selection
// is checked by the model and, when set, by `parentModel`; accepted objects
// are appended to the list below.
Column {
    id: selection

    property var model: null
    property bool checked: false
    property int geometryId: 0
    property var parentModel: null
    property bool selectionTitleVisible: true

    signal selectionValidated(string msg)

    spacing: ui.paneUnderTextMargin

    Connections {
        target: selection.checked ? treeSelectionModel : null
        function onSelectionChanged() {
            if (!treeSelectionModel.hasSingleSelection())
                return
            const id = treeSelectionModel.getSelectedId()
            let msg = selection.model.checkSelection(id)
            if (msg === "" && selection.parentModel)
                msg = selection.parentModel.getGeometrySelectionWarning(id)
            selection.selectionValidated(msg)
            if (msg === "") {
                selection.geometryId = id
                selection.model.addGeometry(id)
            }
        }
    }

    EditPaneText { text: qsTr("Select Component"); visible: selection.selectionTitleVisible }
    SelectionInput {
        id: input
        objectName: "geometrySelectionInput"
        width: selection.width
        checked: selection.checked
        text: selection.geometryId !== 0 ? layoutModel.getObjectName(selection.geometryId)
              : selection.checked ? qsTr("Select component from layout")
                                  : qsTr("Click here to select component from layout")
        onClicked: selection.checked = checked
    }

    EditPaneText { text: qsTr("Added Components") }
    Row {
        spacing: 6
        Rectangle {
            width: selection.width - removeButton.width - 6
            height: 5 * ui.paneSingleLineControlHeight
            color: ui.paneControlColor
            border.color: ui.borderColor
            ListView {
                id: list
                objectName: "addedComponents"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: selection.model
                currentIndex: -1
                onCountChanged: currentIndex = -1
                delegate: Rectangle {
                    width: list.width
                    height: ui.paneSingleLineControlHeight
                    color: ListView.isCurrentItem ? ui.paneTextSelectedColor : "transparent"
                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: ui.paneTextLeftPadding
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.PlainText
                        color: ui.contentTextColor
                        text: model.name
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            selection.geometryId = 0
                            selection.checked = false
                            list.currentIndex = index
                            treeSelectionModel.selectById(model.id, model.type)
                        }
                    }
                }
            }
        }
        IconButton {
            id: removeButton
            objectName: "removeComponent"
            width: ui.paneSingleLineControlHeight
            height: ui.paneSingleLineControlHeight
            source: "qrc:/images/remove_scenario.svg"
            tips: qsTr("Remove component")
            enabled: list.currentIndex >= 0
            onClicked: {
                selection.model.removeGeometry(list.currentIndex)
                treeSelectionModel.clearSelection()
            }
        }
    }
}
