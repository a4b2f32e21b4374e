import QtQuick
import vantrel

// One row of the pose list: the pose's name and its joint values, in the
// widths of the list's two columns.
Rectangle {
    id: row

    required property int index
    required property string name
    required property string value
    property real nameWidth: 100
    property real valueWidth: 200
    property bool selected: false
    // The texts' natural widths, for the list to widen its columns to.
    readonly property real nameTextWidth: nameText.implicitWidth + 2 * textMargin
    readonly property real valueTextWidth: valueText.implicitWidth + 2 * textMargin
    readonly property int textMargin: 6

    signal clicked()

    width: nameWidth + valueWidth
    height: ui.tableRowHeight
    color: selected ? ui.selectionColor : index % 2 ? ui.panelAltColor : "transparent"

    Text {
        id: nameText
        objectName: "poseNameText"
        x: row.textMargin
        width: row.nameWidth - 2 * row.textMargin
        anchors.verticalCenter: parent.verticalCenter
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: ui.contentTextColor
    }
    Text {
        id: valueText
        objectName: "poseValueText"
        x: row.nameWidth + row.textMargin
        width: row.valueWidth - 2 * row.textMargin
        anchors.verticalCenter: parent.verticalCenter
        text: row.value
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: ui.contentTextColor
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
