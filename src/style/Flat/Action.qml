import QtQuick
import QtQuick.Templates as T
import Flat

// Bound on the name rather than on completion, so that a fixed name binds
// while the action is created, before its completion handlers run.
T.Action {
    onObjectNameChanged: {
        if (objectName !== "")
            Flat.actionManager.bind(objectName, this)
    }
}
