import QtQuick
import QtTest
import vantrel
import "Frames.js" as Frames

// The status-bar option button and a docked pair of views.
TestCase {
    id: testCase
    name: "StatusButtonAndDock"
    width: 640
    height: 360
    visible: true
    when: windowShown

    Rectangle {
        id: statusBar
        y: 0
        width: parent.width
        height: 24
        color: "#3B3B3B"
        Row {
            height: parent.height
            StatusBarOptionButton { id: emptyButton }
            StatusBarOptionButton { id: unitsButton; text: "Units: mm, deg" }
        }
    }

    DockItem {
        id: dock
        y: 40
        width: parent.width
        height: parent.height - 40
        type: DockItem.DockType.Right
        sideSize: 220
        mainItem: Rectangle { objectName: "mainView"; color: "#2B3440"; Text { anchors.centerIn: parent; text: "main"; color: "white" } }
        sideItem: Rectangle { objectName: "sideView"; color: "#4A5566"; Text { anchors.centerIn: parent; text: "side"; color: "white" } }
    }

    SignalSpy { id: clickSpy; target: unitsButton; signalName: "clicked" }

    function test_button_widthAndClicks() {
        compare(emptyButton.width, 39)
        const text = findChild(unitsButton, "displayText")
        compare(unitsButton.width, text.contentWidth + 39)
        compare(unitsButton.height, statusBar.height)
        const arrow = findChild(unitsButton, "img")
        compare(arrow.width, 7)
        compare(arrow.height, 4)

        mouseClick(unitsButton, 5, 5, Qt.RightButton)
        mouseClick(unitsButton, 5, 5, Qt.MiddleButton)
        compare(clickSpy.count, 0)
        mousePress(unitsButton, 5, 5)
        mouseMove(unitsButton, unitsButton.width + 40, 5)
        mouseRelease(unitsButton, unitsButton.width + 40, 5)
        compare(clickSpy.count, 0)
        mouseClick(unitsButton, 5, 5)
        compare(clickSpy.count, 1)
    }

    function test_button_hoverColours() {
        mouseMove(testCase, 300, 200)
        unitsButton.bgcolor = "#202830"
        compare(String(unitsButton.color), "#202830")
        mouseMove(unitsButton, 5, 5)
        compare(String(unitsButton.color), "#1c1c1c")
        unitsButton.bgcolor = "#3B3B3B"
        compare(String(unitsButton.color), "#1c1c1c")
        mouseMove(testCase, 300, 200)
        compare(String(unitsButton.color), "#3b3b3b")
    }

    function test_screenshot() {
        mouseMove(testCase, 300, 200)
        const image = Frames.drawn(testCase, testCase)
        image.save(screenshots.path("status_button_and_dock"))
        // The side view lies at the right edge, the main view fills the rest.
        compare(String(image.pixel(20, 200)), "#2b3440")
        compare(String(image.pixel(testCase.width - 20, 200)), "#4a5566")
    }
}
