import QtQuick
import QtQuick.Layouts
import vantrel

// The titled, foldable section of the panes: a 30-px title bar that folds
// and unfolds the content column below it. The section's own height always
// equals what it shows (0 while hidden), so sections anchored one below the
// other move up and down with it.
ColumnLayout {
    id: foldLayout

    property string title: ""
    property bool expanded: true
    property int layoutBottomMargin: 10
    default property alias contentChildren: contentLayout.data
    property bool highlightTitle: true
    property bool foldEnabled: true
    property bool fillHeight: false

    spacing: 0
    width: parent ? parent.width : 0

    Rectangle {
        id: titleRect
        objectName: "titleRect"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        // The layout writes the heights of the items it arranges, so the
        // section's own height is computed from what they ask for.
        implicitHeight: foldLayout.foldEnabled ? 30 : 0
        height: implicitHeight
        visible: foldLayout.foldEnabled
        color: foldLayout.highlightTitle ? "#3C3C3C" : ui.paneBgColor

        MouseArea {
            objectName: "titleArea"
            anchors.fill: parent
            // A user's fold replaces whatever the owner bound to `expanded`.
            onDoubleClicked: foldLayout.expanded = !foldLayout.expanded
        }

        NormalText {
            id: titleText
            objectName: "titleText"
            anchors.left: parent.left
            anchors.leftMargin: ui.paneLeftMargin
            anchors.verticalCenter: parent.verticalCenter
            text: foldLayout.title
        }

        IconButton {
            id: foldImg
            objectName: "foldButton"
            width: 16
            height: 16
            anchors.right: parent.right
            anchors.rightMargin: ui.paneRightMargin
            anchors.verticalCenter: parent.verticalCenter
            borderable: false
            hoverEnabled: false
            bgcolor: titleRect.color
            source: foldLayout.expanded ? "qrc:/images/collapse_tree.svg" : "qrc:/images/expand_tree.svg"
            onClicked: foldLayout.expanded = !foldLayout.expanded
        }
    }

    Item {
        id: contentContainer
        objectName: "contentContainer"
        Layout.fillWidth: true
        Layout.fillHeight: foldLayout.fillHeight
        Layout.topMargin: ui.paneUnderTextMargin
        implicitHeight: contentLayout.implicitHeight + ui.paneUnderTextMargin
        clip: true

        ColumnLayout {
            id: contentLayout
            objectName: "contentLayout"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: foldLayout.fillHeight ? parent.bottom : undefined
            // Components built on the section may declare `leftMargin` and
            // `rightMargin` for the content column; the plain section has neither.
            anchors.leftMargin: foldLayout.leftMargin ?? 0
            anchors.rightMargin: foldLayout.rightMargin ?? 0
        }
    }

    // The bottom margin as an item of its own, so the column neither
    // spreads it over the bar and the content nor leaves it out of the
    // height it asks of a parent layout.
    Item {
        objectName: "bottomSpace"
        implicitHeight: foldLayout.layoutBottomMargin
        visible: contentContainer.visible && !foldLayout.fillHeight
    }

    Rectangle {
        id: line
        objectName: "line"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignBottom
        implicitHeight: 1
        color: foldLayout.highlightTitle ? "#343434" : ui.paneBgColor
    }

    // Exactly one of the four holds at any time.
    states: [
        State {
            name: "expanded"
            when: foldLayout.expanded && foldLayout.visible && !foldLayout.fillHeight
            PropertyChanges {
                target: foldLayout
                height: titleRect.implicitHeight + contentContainer.implicitHeight + ui.paneUnderTextMargin
                        + foldLayout.layoutBottomMargin
            }
            PropertyChanges { target: contentContainer; visible: true }
            PropertyChanges { target: line; visible: false }
        },
        State {
            name: "expandedFill"
            when: foldLayout.expanded && foldLayout.visible && foldLayout.fillHeight
            PropertyChanges {
                target: foldLayout
                Layout.preferredHeight: titleRect.implicitHeight + contentLayout.implicitHeight + ui.paneUnderTextMargin
                                        + foldLayout.layoutBottomMargin
            }
            PropertyChanges { target: contentContainer; visible: true }
            PropertyChanges { target: line; visible: false }
        },
        State {
            name: "collapsed"
            when: !foldLayout.expanded && foldLayout.visible
            PropertyChanges { target: foldLayout; height: titleRect.implicitHeight + line.implicitHeight }
            PropertyChanges { target: contentContainer; visible: false }
            PropertyChanges { target: line; visible: true }
        },
        State {
            name: "invisible"
            when: !foldLayout.visible
            PropertyChanges { target: foldLayout; height: 0 }
        }
    ]
}
