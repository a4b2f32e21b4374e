import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import vantrel
import "Frames.js" as Frames

// Sections, headings, frames, warnings, the editing prompt and the text
// inputs as a pane shows them, saved as "pane-gallery" for a person to look
// at, with a close-up of the two prompts as "editing-prompt".
TestCase {
    id: testCase
    name: "PaneGallery"
    width: 720
    height: 560
    visible: true
    when: windowShown

    Rectangle {
        id: sheet
        anchors.fill: parent
        color: ui.paneBgColor

        // Left: a pane made of sections, headings and frames.
        Rectangle {
            id: leftPane
            x: 10
            y: 10
            width: 330
            height: 540
            color: ui.paneBgColor
            border.color: "#101010"

            FoldLayout {
                id: openSection
                title: "Cut Range (expanded)"
                EditPaneText { Layout.leftMargin: ui.paneLeftMargin; text: "Start offset" }
                TTextField { Layout.fillWidth: true; Layout.leftMargin: ui.paneLeftMargin; Layout.rightMargin: ui.paneRightMargin; text: "12.50" }
            }
            FoldLayout {
                id: foldedSection
                anchors.top: openSection.bottom
                title: "Stepover (folded)"
                expanded: false
                EditPaneText { text: "hidden" }
            }
            TTitle {
                id: title
                anchors.top: foldedSection.bottom
                anchors.topMargin: 14
                anchors.left: parent.left
                anchors.leftMargin: ui.paneLeftMargin
                anchors.right: parent.right
                anchors.rightMargin: ui.paneRightMargin
                title: "User Frame"
            }
            Row {
                id: header
                anchors.top: title.bottom
                anchors.topMargin: 14
                x: ui.paneLeftMargin
                width: parent.width - 2 * ui.paneLeftMargin
                height: 24
                HeaderLabel { width: 110; text: "Module" }
                HeaderLabel { width: 110; text: "Sync" }
                HeaderLabel { width: header.width - 220 }
            }
            GroupRectangle {
                id: group
                anchors.top: header.bottom
                anchors.topMargin: 20
                x: ui.paneLeftMargin
                width: parent.width - 2 * ui.paneLeftMargin
                height: 70
                title: "Add Point"
                EditPaneText { x: 12; y: 18; height: 26; text: "X (mm)" }
                TTextField { x: 90; y: 18; width: 200; text: "250.00" }
            }
            BottomArea {
                id: bottomArea
                anchors.top: group.bottom
                anchors.topMargin: ui.paneUnderControlMargin
                RowLayout {
                    Layout.fillWidth: true
                    Layout.rightMargin: ui.paneRightMargin
                    Item { Layout.fillWidth: true }
                    PushButton { text: "Apply" }
                    PushButton { text: "Close" }
                }
            }
            WarningRect {
                id: warningRect
                anchors.top: bottomArea.bottom
                visible: true
                text: "The selected body cannot be machined."
            }
        }

        // Right: a name pane with its inputs and warnings.
        Rectangle {
            x: 360
            y: 10
            width: 350
            height: 540
            color: ui.paneBgColor
            border.color: "#101010"

            Column {
                x: ui.paneLeftMargin
                y: 14
                width: parent.width - 2 * ui.paneLeftMargin
                spacing: 10

                EditPaneText { text: "Name (TTextInput)" }
                Item {
                    width: parent.width
                    height: nameInput.height + 40
                    TTextInput {
                        id: nameInput
                        width: parent.width
                        z: 1
                        text: "MoveL"
                        errorType: NameManager.ErrorType.Keyword
                    }
                }
                EditPaneText { text: "Station (StationNameInput)" }
                StationNameInput { width: parent.width; height: ui.paneSingleLineControlHeight; text: "Station_3" }
                EditPaneText { text: "Anchored to (read-only TTextField)" }
                TTextField { width: parent.width; readOnly: true; text: "Robot_1/Link6" }
                EditPaneText { text: "WarningBox under a pick field" }
                WarningBox {
                    width: parent.width
                    color: ui.paneBgColor
                    text: "The picked object cannot be its own parent."
                }
                EditPaneText { text: "Editing prompt: running, and hovered" }
                Row {
                    id: prompts
                    spacing: 20
                    TTextField {
                        width: 150
                        text: "35.5"
                        EditingPromptButton { id: dotsPrompt; width: 50; height: 50; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; run: true }
                    }
                    TTextField {
                        width: 150
                        text: "35.5"
                        EditingPromptButton { id: hoveredPrompt; width: 50; height: 50; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; run: true }
                    }
                }
            }
        }
    }

    function test_gallery() {
        // Under load the gallery may still be laid out when the cursor first
        // arrives, leaving it outside the prompt: point at it until it holds.
        Frames.drawn(testCase, sheet)
        tryVerify(function() {
            mouseMove(hoveredPrompt, 25, 25)
            return hoveredPrompt.isHovered && findChild(hoveredPrompt, "hoverButton").width === 50
        }, 15000)
        // Dot 1 is near its brightest 0.8 s into the cycle.
        wait(800)
        Frames.drawn(testCase, sheet).save(screenshots.path("pane-gallery"))
        let saved = false
        prompts.grabToImage(function(result) { saved = result.saveToFile(screenshots.path("editing-prompt")) })
        tryVerify(function() { return saved })

        compare(foldedSection.height, 31)
        verify(openSection.height > 31)
        compare(dotsPrompt.isHovered, false)
    }
}
