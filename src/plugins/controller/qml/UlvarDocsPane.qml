import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The open program files, one tab and one code editor each.
Rectangle {
    id: pane
    objectName: "ulvarDocsPane"
    color: ui.paneBgColor

    Component.onDestruction: openedDocsModel.clear()

    TabBar {
        id: tabs
        objectName: "ulvarDocsTabs"
        width: parent.width
        currentIndex: openedDocsModel.currentIndex
        onCurrentIndexChanged: if (currentIndex !== openedDocsModel.currentIndex) openedDocsModel.currentIndex = currentIndex

        Repeater {
            model: openedDocsModel
            TabButton {
                id: tab
                required property int index
                required property string name
                required property var obj
                objectName: "ulvarDocTab_" + name
                width: implicitWidth + 30
                text: name + (obj && !obj.isClean ? "*" : "")

                IconButton {
                    objectName: "ulvarDocClose_" + tab.name
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    fillParent: true
                    borderable: false
                    bgcolor: "transparent"
                    source: "qrc:/images/small_close.svg"
                    tips: qsTr("Close")
                    onClicked: {
                        if (tab.obj)
                            tab.obj.onDestroyed()
                        openedDocsModel.remove(tab.index)
                    }
                }
            }
        }
    }

    StackLayout {
        id: stack
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        currentIndex: tabs.currentIndex

        Repeater {
            model: openedDocsModel
            ScintillaItem {
                id: editor
                required property int index
                // The model's "path" role by way of `model`: a property of
                // that name here would hide the editor's own file path.
                required property var model
                required property int controller
                required property int task
                objectName: "ulvarDocEditor_" + index
                controllerId: controller
                taskId: task
                Component.onCompleted: {
                    editor.path = model.path
                    openedDocsModel.setData(openedDocsModel.index(index, 0), editor, 259)
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: (mouse) => {
                        const menu = editMenu.createObject(editor)
                        menu.closed.connect(function() { menu.destroy() })
                        menu.popup()
                    }
                }

                property Component editMenu: Component {
                    TMenu {
                        objectName: "ulvarEditorMenu"
                        Action { text: qsTr("Undo"); onTriggered: editor.contextMenuClicked(ScintillaItem.Undo) }
                        Action { text: qsTr("Redo"); onTriggered: editor.contextMenuClicked(ScintillaItem.Redo) }
                        MenuSeparator {}
                        Action { text: qsTr("Cut"); onTriggered: editor.contextMenuClicked(ScintillaItem.Cut) }
                        Action { text: qsTr("Copy"); onTriggered: editor.contextMenuClicked(ScintillaItem.Copy) }
                        Action { text: qsTr("Paste"); onTriggered: editor.contextMenuClicked(ScintillaItem.Paste) }
                        Action { text: qsTr("Delete"); onTriggered: editor.contextMenuClicked(ScintillaItem.Delete) }
                        MenuSeparator {}
                        Action { text: qsTr("Select All"); onTriggered: editor.contextMenuClicked(ScintillaItem.SelectAll) }
                        MenuSeparator {}
                        Action {
                            text: qsTr("Set PP to Cursor")
                            onTriggered: editor.contextMenuClicked(ScintillaItem.SetPPtoCursor)
                        }
                        Action {
                            text: qsTr("Add Watchpoint")
                            enabled: editor.checkSelForWatchpoint()
                            onTriggered: editor.contextMenuClicked(ScintillaItem.AddWatchpoint)
                        }
                    }
                }
            }
        }
    }
}
