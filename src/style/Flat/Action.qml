import QtQuick
import QtQuick.Templates as T
import Flat

// Bound on the name rather than on completion, so that a fixed name binds
// while the action is created, before its completion handlers run.
T.Action {
    id: action
    onObjectNameChanged: function(name) {
        if (name !== "")
            Flat.actionManager.bind(name, action)
    }
}
