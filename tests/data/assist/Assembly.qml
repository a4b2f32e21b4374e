import QtQuick
import QtQuick.Controls

// The road to a new assembly: the Modeling tab, its tool-bar button, and the
// action dialog with the pane's name input, which proposes a name of its own.
Window {
    id: root
    width: 300
    height: 100
    visible: true
    property bool modeling: false
    property var created: []

    Row {
        Button { id: menuTabButton; text: "Modeling"; onClicked: root.modeling = true }
        Button {
            id: toolBarBtn
            objectName: "createAssembly"
            text: "Assembly"
            enabled: root.modeling
            onClicked: actionDialog.visible = true
        }
    }

    Window {
        id: actionDialog
        width: 200
        height: 100
        visible: false
        Column {
            TextField { id: createAssemblyPane_name; width: 150; text: "Assembly_1" }
            Button {
                id: createAssemblyPane_createBtn
                text: "Create"
                onClicked: { root.created = root.created.concat([createAssemblyPane_name.text]); actionDialog.visible = false }
            }
        }
    }
}
