import QtQuick
import QtQuick.Controls

// The panes' drop-down list. Entries exist only while the list is open; the
// entry text item keeps the id `listBox_Item`, by which the UI automation
// finds an entry of an open list.
ComboBox {
    id: listBox

    property bool showTip: true
    property bool hasIcon: false
    property bool borderEnable: true
    property color bgColor: ui.paneControlColor
    property string descriptionRole: ""
    property int contentTextLeftPadding: ui.paneTextLeftPadding
    property int maxVisibleItems: 10
    property bool showOnly: false

    // The description field of the current entry; only arrays of objects
    // carry one.
    readonly property string description: {
        if (descriptionRole === "" || currentIndex < 0 || !Array.isArray(model))
            return ""
        const entry = model[currentIndex]
        if (entry === null || typeof entry !== "object" || entry[descriptionRole] === undefined)
            return ""
        return String(entry[descriptionRole])
    }

    model: []
    height: ui.paneSingleLineControlHeight
    rightPadding: 0

    ToolTip {
        id: descriptionTip
        objectName: "descriptionTip"
        x: 1
        y: listBox.height + 2
        text: listBox.description
        visible: listBox.showTip && listBox.hovered && listBox.descriptionRole !== ""
        // Descriptions come from station data and libraries: never markup.
        // The style draws the tip; only its text is kept plain.
        function keepPlain() {
            if (contentItem && contentItem.textFormat !== undefined)
                contentItem.textFormat = Text.PlainText
        }
        onContentItemChanged: keepPlain()
        Component.onCompleted: keepPlain()
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: ui.paneSingleLineControlHeight
        color: listBox.down ? "#303030" : listBox.bgColor
        border.color: ui.borderColor
        border.width: listBox.borderEnable ? 1 : 0
    }

    indicator: Image {
        x: listBox.width - width - 6
        y: (listBox.height - height) / 2
        width: 7
        height: 4
        sourceSize: Qt.size(7, 4)
        source: "qrc:/images/extension.svg"
        visible: listBox.enabled
    }

    contentItem: Text {
        leftPadding: listBox.contentTextLeftPadding
        text: listBox.displayText
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: listBox.showOnly ? "#CCCCCC" : listBox.enabled ? ui.contentTextColor : "#676767"
    }

    delegate: ItemDelegate {
        id: entry

        // Arrays of objects give their fields through modelData, item models
        // through their roles.
        readonly property string typename: {
            if (!listBox.hasIcon)
                return ""
            if (modelData !== undefined && modelData !== null && typeof modelData === "object"
                    && modelData.typename !== undefined)
                return String(modelData.typename)
            return model.typename !== undefined ? String(model.typename) : ""
        }

        width: listBox.width
        height: ui.paneSingleLineControlHeight
        highlighted: listBox.highlightedIndex === index

        contentItem: Rectangle {
            color: "transparent"
            objectName: listBox.textAt(index)

            Image {
                id: icon
                objectName: "entryIcon"
                width: 12
                height: 12
                sourceSize: Qt.size(12, 12)
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: listBox.hasIcon
                source: listBox.hasIcon ? "qrc:/images/" + entry.typename + ".svg" : "qrc:/images/null_img.svg"
            }

            Text {
                id: listBox_Item
                objectName: "listBox_Item"
                text: parent.objectName
                textFormat: Text.PlainText
                anchors.left: icon.visible ? icon.right : parent.left
                anchors.leftMargin: ui.paneBehindImageSpacing
                anchors.verticalCenter: parent.verticalCenter
                color: index === listBox.currentIndex ? "#EF7E19" : ui.contentTextColor
            }
        }

        background: Rectangle {
            color: entry.highlighted ? "#6B6B6B" : ui.paneControlColor
        }
    }

    popup: Popup {
        id: listPopup
        y: listBox.height - 1
        width: listBox.width
        padding: 1
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        // The box keeps the keyboard (the style's popups take the focus): a
        // disabled list could not hold it and would close at once.
        focus: false
        enabled: !listBox.showOnly
        // From the row count, not the view's content height: the view builds
        // its rows only for the height it has, so a popup sized from them
        // could open with its first row alone and stay so.
        implicitHeight: Math.min(listBox.count * ui.paneSingleLineControlHeight + 2,
                                 listBox.maxVisibleItems * ui.paneSingleLineControlHeight)

        contentItem: ListView {
            id: list
            objectName: "listBoxView"
            clip: true
            implicitHeight: contentHeight + 2 * listPopup.padding
            model: listPopup.visible ? listBox.delegateModel : null
            currentIndex: listBox.highlightedIndex
            highlightMoveDuration: 0
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {
                objectName: "listBoxScrollBar"
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                rightPadding: 1
                contentItem: Rectangle {
                    implicitWidth: ui.paneScrollBarWidth
                    radius: ui.paneScrollBarRadius
                    color: ui.paneScrollBarColor
                    opacity: 0.8
                }
            }
        }

        background: Item {
            Rectangle {
                id: popupFace
                anchors.fill: parent
                color: ui.paneControlColor
                border.color: ui.borderColor
                border.width: 1
            }
            // Made when the list first opens: a closed box costs no effect.
            property bool shown: false
            onVisibleChanged: if (visible) shown = true
            Loader {
                anchors.fill: popupFace
                active: parent.shown || parent.visible
                // Its file imports the graphical effects: loaded only here.
                source: "effects/ListShadow.qml"
                onLoaded: item.source = popupFace
            }
        }
    }
}
