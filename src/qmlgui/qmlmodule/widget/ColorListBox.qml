import QtQuick
import QtQuick.Controls

// A drop-down colour picker: the box shows the current colour as a swatch.
// Indexes past the end of the list wrap onto it, so a short list serves any
// number of rows.
ComboBox {
    id: colorBox

    property alias contentColor: swatch.color
    property color bgColor: ui.paneControlColor

    function getColor(idx) {
        if (idx < 0)
            return bgColor
        const count = model ? model.length : 0
        // Nothing to wrap onto: show the box's own fill.
        if (!count)
            return bgColor
        return model[idx % count]
    }

    model: []
    height: ui.paneSingleLineControlHeight

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: ui.paneSingleLineControlHeight
        color: colorBox.down ? ui.bgColor : colorBox.bgColor
        border.color: ui.borderColor
        border.width: 1
    }

    indicator: Image {
        x: colorBox.width - width - 6
        y: (colorBox.height - height) / 2
        width: 7
        height: 4
        sourceSize: Qt.size(7, 4)
        source: "qrc:/images/extension.svg"
    }

    contentItem: Item {
        Rectangle {
            id: swatch
            objectName: "swatch"
            // Placed against the box, not the content area, so the style's
            // paddings cannot move it.
            parent: colorBox
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            anchors.leftMargin: 6
            anchors.rightMargin: 20
            color: colorBox.getColor(colorBox.currentIndex)
        }
    }

    delegate: ItemDelegate {
        id: entry
        width: colorBox.width
        height: ui.paneSingleLineControlHeight
        highlighted: colorBox.highlightedIndex === index

        contentItem: Item {
            Rectangle {
                objectName: "entrySwatch"
                parent: entry
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                anchors.leftMargin: 6
                anchors.rightMargin: 20
                color: modelData
            }
        }

        background: Rectangle {
            objectName: "entryBackground"
            color: entry.highlighted ? ui.popupPaneHoverColor : ui.popupPaneBgColor
        }
    }

    popup: Popup {
        id: colorPopup
        y: colorBox.height - 1
        width: colorBox.width
        padding: 1
        implicitHeight: Math.min(list.contentHeight + 2, 10 * ui.paneSingleLineControlHeight)

        contentItem: ListView {
            id: list
            objectName: "colorListView"
            clip: true
            implicitHeight: contentHeight + 2 * colorPopup.padding
            model: colorPopup.visible ? colorBox.delegateModel : null
            currentIndex: colorBox.highlightedIndex
            highlightMoveDuration: 0
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            color: ui.paneBgColor
            border.color: ui.borderColor
            border.width: 1
            radius: 2
        }
    }
}
