import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// Find (Ctrl+F) and find-and-replace (Ctrl+H) in the current program file.
// Matches are highlighted; the caret and the selection stay where they are.
Rectangle {
    id: pane
    objectName: "findReplacePane"
    property var editor: null
    property bool replacing: false
    // The first click of a find button starts a new search; further clicks
    // of the same button go on from the last match.
    property var lastButton: null
    property string result: ""

    visible: false
    implicitHeight: column.implicitHeight + 12
    color: "#333333"
    border.color: "#4A4A4A"

    function open(withReplace) {
        replacing = withReplace
        visible = true
        if (editor) {
            const selected = editor.getSelection()
            if (selected.length > 0 && selected.indexOf("\n") < 0)
                findField.text = selected
        }
        findField.forceActiveFocus()
        findField.selectAll()
    }
    function close() {
        if (editor)
            editor.resetFindResult()
        visible = false
        result = ""
        if (editor)
            editor.forceActiveFocus()
    }
    function scope() { return scopeBox.currentIndex }
    function report(found) {
        result = found ? "" : qsTr("\"%1\" was not found").arg(findField.text)
        return found
    }
    function find(button, forward) {
        if (!editor || findField.text.length === 0)
            return false
        const fresh = lastButton !== button
        lastButton = button
        if (forward)
            return report(editor.findNext(fresh, findField.text, scope(), matchCase.checked, wholeWord.checked,
                                          again.checked))
        return report(editor.findPrevious(fresh, findField.text, scope(), matchCase.checked, wholeWord.checked,
                                          again.checked))
    }
    function restart() { lastButton = null }

    Keys.onEscapePressed: close()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 6
        spacing: 4

        RowLayout {
            spacing: 6
            Text { text: qsTr("Find:"); color: ui.textColor; Layout.preferredWidth: 60 }
            TextField {
                id: findField
                objectName: "findField"
                Layout.preferredWidth: 220
                selectByMouse: true
                onTextChanged: pane.restart()
                Keys.onReturnPressed: pane.find(findNextButton, true)
                Keys.onEscapePressed: pane.close()
            }
            PushButton {
                id: findNextButton
                objectName: "findNextButton"
                text: qsTr("Find Next")
                enabled: findField.text.length > 0
                onClicked: pane.find(findNextButton, true)
            }
            PushButton {
                id: findPreviousButton
                objectName: "findPreviousButton"
                text: qsTr("Find Previous")
                enabled: findField.text.length > 0
                onClicked: pane.find(findPreviousButton, false)
            }
            PushButton {
                objectName: "findAllButton"
                text: qsTr("Find All")
                enabled: findField.text.length > 0
                onClicked: {
                    pane.restart()
                    pane.report(pane.editor.findAll(findField.text, pane.scope(), matchCase.checked, wholeWord.checked))
                }
            }
            Item { Layout.fillWidth: true }
            PushButton {
                objectName: "findCloseButton"
                text: qsTr("Close")
                implicitWidth: 60
                onClicked: pane.close()
            }
        }
        RowLayout {
            spacing: 6
            visible: pane.replacing
            Text { text: qsTr("Replace:"); color: ui.textColor; Layout.preferredWidth: 60 }
            TextField {
                id: replaceField
                objectName: "replaceField"
                Layout.preferredWidth: 220
                selectByMouse: true
                Keys.onEscapePressed: pane.close()
            }
            PushButton {
                objectName: "replaceButton"
                text: qsTr("Replace")
                enabled: findField.text.length > 0
                onClicked: pane.report(pane.editor.replaceAndFind(findField.text, replaceField.text, pane.scope(),
                                                                  matchCase.checked, wholeWord.checked, again.checked))
            }
            PushButton {
                objectName: "replaceAllButton"
                text: qsTr("Replace All")
                enabled: findField.text.length > 0
                onClicked: {
                    pane.restart()
                    pane.report(pane.editor.replaceAll(findField.text, replaceField.text, pane.scope(),
                                                       matchCase.checked, wholeWord.checked))
                }
            }
        }
        RowLayout {
            spacing: 10
            ComboBox {
                id: scopeBox
                objectName: "findScopeBox"
                Layout.preferredWidth: 180
                model: [qsTr("Current Document"), qsTr("Current Selection")]
                onActivated: pane.restart()
            }
            CheckBox { id: matchCase; objectName: "findMatchCase"; text: qsTr("Match Case"); onToggled: pane.restart() }
            CheckBox { id: wholeWord; objectName: "findWholeWord"; text: qsTr("Match Whole Word"); onToggled: pane.restart() }
            CheckBox {
                id: again
                objectName: "findSearchAgain"
                text: qsTr("Search From the Beginning Again")
                checked: true
            }
            Text {
                objectName: "findResultText"
                Layout.fillWidth: true
                color: ui.warnintBoxColor
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: pane.result
            }
        }
    }
}
