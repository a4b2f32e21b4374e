import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The scenario list of the setup pane: a drop-down whose rows can be
// renamed and removed, with an input line above them for a new scenario.
// Closing the list always reports the current row through `activated`.
ComboBox {
    id: box
    objectName: "scenarioListBox"

    property bool addMode: false
    property int editingRow: -1
    property string shownName: ""

    model: simulationControlModel.scenarios
    textRole: "name"
    valueRole: "id"
    displayText: shownName
    implicitHeight: ui.paneSingleLineControlHeight

    // The row of the active scenario, and its name as the box shows it.
    function sync() {
        if (!model) {
            currentIndex = -1
            shownName = ""
            return
        }
        currentIndex = model.rowOf(simulationControlModel.activeScenario)
        shownName = currentIndex >= 0 ? model.data(model.index(currentIndex, 0), 258) : ""
    }
    function openAddMode() {
        addMode = true
        editingRow = -1
        popup.open()
        addInput.forceActiveFocus()
    }
    function saveNew() {
        const name = addInput.text
        if (name.trim() === "")
            return
        vtl.invokeAction("addScenario", [name])
        addInput.text = ""
        popup.close()
    }

    Component.onCompleted: sync()
    Connections {
        target: simulationControlModel
        function onActiveScenarioChanged() { box.sync() }
    }
    Connections {
        target: box.model
        function onRowsInserted() { box.sync() }
        function onRowsRemoved() { box.sync() }
        function onModelReset() { box.sync() }
        function onDataChanged() { box.sync() }
    }

    background: Rectangle {
        implicitWidth: 350
        color: box.down ? "#303030" : ui.paneControlColor
        border.color: ui.borderColor
        border.width: 1
    }
    contentItem: Text {
        leftPadding: ui.paneTextLeftPadding
        verticalAlignment: Text.AlignVCenter
        text: box.displayText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: ui.textColor
    }

    popup: Popup {
        id: listPopup
        objectName: "scenarioListPopup"
        y: box.height
        width: box.width
        padding: 1
        // The input lines inside take the keyboard.
        focus: true
        onClosed: {
            box.addMode = false
            box.editingRow = -1
            if (addInput.text.trim() === "")
                addInput.text = ""
            box.activated(box.currentIndex)
        }
        background: Rectangle {
            color: ui.paneControlColor
            border.color: ui.borderColor
        }
        contentItem: ColumnLayout {
            spacing: 0
            RowLayout {
                visible: box.addMode
                Layout.fillWidth: true
                Layout.margins: 2
                spacing: 2
                TextField {
                    id: addInput
                    objectName: "addScenarioInput"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Add scenario")
                    placeholderTextColor: "grey"
                    color: ui.textColor
                }
                IconButton {
                    objectName: "saveNewScenario"
                    tips: qsTr("Save new scenario")
                    source: "qrc:/images/check.svg"
                    onClicked: box.saveNew()
                }
                IconButton {
                    objectName: "cancelNewScenario"
                    tips: qsTr("Cancel")
                    source: "qrc:/images/small_close.svg"
                    onClicked: addInput.text = ""
                }
            }
            ListView {
                id: rows
                objectName: "scenarioRows"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 300)
                clip: true
                model: box.model
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property var model
                    readonly property bool editing: box.editingRow === index
                    objectName: "scenarioRow_" + model.name
                    width: rows.width
                    height: ui.paneSingleLineControlHeight
                    color: index === box.currentIndex ? ui.selectionColor
                                                      : rowHover.hovered ? ui.hoverColor : "transparent"
                    HoverHandler { id: rowHover }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            box.currentIndex = row.index
                            listPopup.close()
                        }
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: ui.paneTextLeftPadding
                        anchors.rightMargin: 2
                        spacing: 2
                        Text {
                            visible: !row.editing
                            Layout.fillWidth: true
                            text: row.model.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: ui.textColor
                        }
                        TextField {
                            id: renameInput
                            objectName: "renameScenarioInput"
                            visible: row.editing
                            Layout.fillWidth: true
                            color: ui.textColor
                            onAccepted: renameButton.clicked()
                        }
                        IconButton {
                            id: renameButton
                            objectName: "renameScenario_" + row.model.name
                            tips: row.editing ? qsTr("Save") : qsTr("Rename scenario")
                            source: row.editing ? "qrc:/images/check.svg" : "qrc:/images/rename_scenario.svg"
                            onClicked: {
                                if (!row.editing) {
                                    box.editingRow = row.index
                                    renameInput.text = row.model.name
                                    renameInput.selectAll()
                                    renameInput.forceActiveFocus()
                                    return
                                }
                                const name = renameInput.text
                                box.editingRow = -1
                                if (name.trim() !== "" && name !== row.model.name)
                                    vtl.invokeAction("renameScenario", [row.model.id, name])
                            }
                        }
                        IconButton {
                            objectName: "removeScenario_" + row.model.name
                            tips: qsTr("Remove scenario")
                            source: "qrc:/images/remove_scenario.svg"
                            enabled: rows.count > 1
                            onClicked: vtl.invokeAction("removeScenario", [row.model.id])
                        }
                    }
                }
            }
        }
    }
}
