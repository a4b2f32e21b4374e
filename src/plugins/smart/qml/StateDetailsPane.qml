import QtQuick
import QtQuick.Controls
import vantrel
import plugin.smart

// What a saved state holds, as one escaped rich text.
Rectangle {
    id: pane
    objectName: "stateDetailsPane"
    color: ui.paneBgColor

    implicitWidth: 520
    implicitHeight: Math.min(560, details.implicitHeight + 2 * ui.paneTopMargin)

    StateModel { id: stateModel }

    function open(args) {
        if (!args || args.length === 0 || !args[0])
            return
        stateModel.stateId = args[0]
        signalAssistant.setActionDialogTitle(qsTr("State Details - ") + stateModel.name)
    }

    Connections {
        target: signalAssistant
        function onPaneOpened(args) { pane.open(args) }
    }

    ScrollView {
        anchors.fill: parent
        anchors.margins: ui.paneTopMargin
        Label {
            id: details
            objectName: "stateDetailsText"
            width: pane.width - 2 * ui.paneTopMargin
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            // Reading the time ties the text to stateChanged.
            text: stateModel.detailsText(Qt.formatDateTime(stateModel.time,
                                                           Qt.locale().dateTimeFormat(Locale.ShortFormat)))
                  + (stateModel.stateId ? "" : "")
        }
    }
}
