import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import vantrel
import plugin.controller

// Chooses what of a task's data and operations goes into its controller
// module's "program.u"; "OK" writes the checked rows.
Rectangle {
    id: pane
    objectName: "synchronizeToUlvarPane"

    implicitWidth: 780
    implicitHeight: 560
    color: ui.paneBgColor

    SynchronizationModel {
        id: syncModel
        onModelReset: tree.expandRecursively()
    }

    function accept() {
        const written = syncModel.syncToUlvar()
        const message = syncModel.lastMessage()
        if (message !== "")
            vtl.messageBox(message).show()
        if (written || message === "")
            actionDialog.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        Row {
            spacing: 8
            Label {
                height: ui.paneSingleLineControlHeight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Task")
                color: ui.textColor
            }
            ListBox {
                id: taskList
                objectName: "syncTaskList"
                width: 300
                model: TaskListModel {}
                textRole: "display"
                valueRole: "id"
                onCurrentValueChanged: if (currentValue !== undefined) syncModel.loadTask(currentValue)
                Component.onCompleted: if (count > 0 && currentIndex < 0) currentIndex = 0
            }
        }

        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: ui.tableHeaderHeightShort
            spacing: tree.columnSpacing
            // The last, empty cell carries the header colour to the right edge.
            clip: true
            Repeater {
                model: [[qsTr("Name"), 350], [qsTr("Synchronize"), 100], [qsTr("Target Var"), 100], [qsTr("Module"), 200]]
                HeaderLabel {
                    width: modelData[1]
                    text: modelData[0]
                }
            }
            HeaderLabel { width: parent.width }
        }

        TTreeView {
            id: tree
            objectName: "syncTree"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: syncModel
            autoExpanded: true
            clip: true
            columnSpacing: 1
            columnWidthProvider: function(c) { return [350, 100, 100, 200][c] }
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            delegate: DelegateChooser {
                DelegateChoice {
                    column: 0
                    TTreeViewDelegate {
                        renameEnabled: false
                    }
                }
                DelegateChoice {
                    column: 1
                    TTreeViewCheckBoxDelegate {
                        required property bool current
                        objectName: "syncCheck_" + row
                        color: current ? ui.paneTextSelectedColor : ui.paneBgColor
                        onClicked: {
                            const state = checkState
                            if (model.id)
                                syncModel.setCheckStateRecursively(model.id, state)
                            else
                                syncModel.setCheckStateRecursivelyByType(model.type, model.taskid, state)
                        }
                    }
                }
                DelegateChoice {
                    column: 2
                    TTreeViewCheckBoxDelegate {
                        required property bool current
                        objectName: "syncTargetVar_" + row
                        tristate: false
                        color: current ? ui.paneTextSelectedColor : ui.paneBgColor
                        boxEnabled: false
                        disabledTip: qsTr("The program takes every target inline: Target Var is not used here")
                        onClicked: model.checkstate = checkState
                    }
                }
                DelegateChoice {
                    column: 3
                    TTreeViewListBoxDelegate {
                        required property bool current
                        required property int row
                        objectName: "syncModule_" + row
                        color: current ? ui.paneTextSelectedColor : ui.paneBgColor
                        listmodel: syncModel.moduleNames
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "syncOkButton"
                text: qsTr("OK")
                onClicked: pane.accept()
            }
            Button {
                objectName: "syncCancelButton"
                text: qsTr("Cancel")
                onClicked: actionDialog.close()
            }
        }
    }
}
