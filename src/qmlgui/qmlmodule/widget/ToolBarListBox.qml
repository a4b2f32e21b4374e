import QtQuick
import QtQuick.Controls

// The tool bars' drop-down list: a picture face on the left, set off by a
// separator, the current text right of it and a corner mark for the arrow.
// The list opens right of the picture face so the picture stays uncovered.
ComboBox {
    id: toolBarBox

    readonly property int faceWidth: 36

    property alias source: facePicture.source
    // Accepted for callers' sake; the tool bar shows no description.
    property string descriptionRole: ""

    model: []
    height: 36

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 36
        radius: 2
        color: toolBarBox.down ? "#232323" : "#383838"
    }

    indicator: Image {
        objectName: "cornerMark"
        x: toolBarBox.width - width - 2
        y: toolBarBox.height - height - 2
        width: 4
        height: 4
        sourceSize: Qt.size(4, 4)
        source: "qrc:/images/list_arrow.svg"
    }

    Rectangle {
        id: imageFace
        objectName: "imageFace"
        width: toolBarBox.faceWidth
        height: toolBarBox.height
        radius: 2
        color: toolBarBox.down ? "#232323" : "#383838"

        Image {
            id: facePicture
            objectName: "facePicture"
            anchors.centerIn: parent
            width: 28
            height: 28
            sourceSize: Qt.size(28, 28)
        }
    }

    Rectangle {
        objectName: "faceSeparator"
        x: imageFace.width
        width: 1
        height: toolBarBox.height
        color: "#545454"
    }

    contentItem: Text {
        leftPadding: 45
        text: toolBarBox.displayText
        textFormat: Text.PlainText
        color: ui.contentTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ItemDelegate {
        id: row

        readonly property string rowText: toolBarBox.textRole !== "" ? String(model[toolBarBox.textRole]) : String(modelData)

        width: toolBarBox.width - toolBarBox.faceWidth
        height: ui.paneSingleLineControlHeight
        highlighted: index === toolBarBox.highlightedIndex
        // The row's colour fills it edge to edge; its text keeps its own margins.
        padding: 0

        contentItem: Rectangle {
            objectName: row.rowText
            color: row.highlighted ? "#6B6B6B" : "#454545"

            Text {
                objectName: "rowText"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: row.rowText
                textFormat: Text.PlainText
                color: ui.contentTextColor
                elide: Text.ElideRight
            }
        }

        background: Rectangle {
            color: row.highlighted ? "#6B6B6B" : ui.paneBgColor
        }
    }

    popup: Popup {
        id: rowsPopup
        x: 36
        y: toolBarBox.height
        width: toolBarBox.width - 36
        padding: 1
        implicitHeight: Math.min(list.implicitHeight, 10 * ui.paneSingleLineControlHeight)

        contentItem: ListView {
            id: list
            objectName: "toolBarListView"
            clip: true
            implicitHeight: contentHeight + 2 * rowsPopup.padding
            model: rowsPopup.visible ? toolBarBox.delegateModel : null
            currentIndex: toolBarBox.highlightedIndex
            highlightMoveDuration: 0
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            color: ui.paneBgColor
            border.color: ui.borderColor
            border.width: 1
        }
    }
}
