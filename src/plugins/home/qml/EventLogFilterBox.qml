import QtQuick
import vantrel

// A filter list bound to one of the event log's lists; its first entry is
// "All". The choice survives new entries; a choice that is gone (the log was
// cleared) falls back to "All". Says choiceMade whenever the filter must be
// applied again.
ListBox {
    property string chosen: ""
    signal choiceMade()

    width: 150
    anchors.verticalCenter: parent.verticalCenter
    onActivated: index => {
        chosen = index > 0 ? textAt(index) : ""
        choiceMade()
    }
    onModelChanged: Qt.callLater(keepChoice)
    function keepChoice() {
        const at = chosen === "" ? 0 : find(chosen, Qt.MatchExactly)
        currentIndex = Math.max(at, 0)
        if (at < 0) {
            chosen = ""
            choiceMade()
        }
    }
}
