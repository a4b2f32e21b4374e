import QtQuick
import vantrel

// The main window's two action dialogs.
Item {
    readonly property var main: actionDialog
    readonly property var child: childActionDialog

    ActionDialog {
        id: actionDialog
        objectName: "actionDialog"
        transientParent: root
    }
    ActionDialog {
        id: childActionDialog
        objectName: "childActionDialog"
        transientParent: root
    }
}
