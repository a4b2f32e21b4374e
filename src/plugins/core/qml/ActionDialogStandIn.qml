import QtQuick

// Stands for one of the main window's two action dialogs until they are
// made: a closed dialog that makes them on its first request and passes the
// request on. A file of its own rather than an inline component: Qt throws
// away the cached compilation of a file with an inline component at every
// start and compiles the main window again.
QtObject {
    required property string name
    // The loader that makes the dialogs.
    required property Loader dialogs
    readonly property bool visible: false
    property string title: ""
    readonly property var pane: null
    // A title given before the dialog was made is its first.
    function dialog() {
        dialogs.active = true
        const made = dialogs.item ? dialogs.item[name] : null
        if (made && title !== "")
            made.title = title
        return made
    }
    function openPane(qml, args, properties) {
        const made = dialog()
        if (made)
            made.openPane(qml, args, properties)
    }
    function openModalPane(qml, data) {
        const made = dialog()
        if (made)
            made.openModalPane(qml, data)
    }
    function close() {}
}
