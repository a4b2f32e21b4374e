import QtQuick

// Shows `target` through the effect made from the file `effect` while `when`
// holds. The file, and the graphical effects' module it imports (with Qt's
// shader compiler), load the first time the effect shows, not with the
// target: no effect shows in the window's first frame.
QtObject {
    required property Item target
    // Absolute: resolve it with Qt.resolvedUrl in the file that names it.
    required property url effect
    property bool when: false

    onWhenChanged: show()
    Component.onCompleted: show()

    function show() {
        // Made in this file's context and owned by the target: the layer only
        // points to it.
        if (when && !target.layer.effect)
            target.layer.effect = Qt.createComponent(effect, Component.PreferSynchronous, target)
        target.layer.enabled = when
    }
}
