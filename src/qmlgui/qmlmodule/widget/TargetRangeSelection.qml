import QtQuick
import QtQuick.Controls
import vantrel

// The range of reference targets of an interpolation pane: a From and a To
// target and ordered middle targets between them. Arming an input lets the
// next move instruction picked in the 3D view or the station data tree fill
// it; `model` does the picking. Hiding the panel disarms nothing: the pane
// that owns the model also owns the panel and takes both away together.
Rectangle {
    id: widget

    property var model
    property bool enableMidTarget: false
    readonly property int inlineTextWidth: 100
    readonly property int actionButtonSize: 20
    readonly property int rowGapHeight: 4
    readonly property int visibleTargetCount: 6
    readonly property int inputRightMargin: enableMidTarget
                                            ? 2 * ui.controlGroupPadding + actionButtonSize + ui.paneScrollBarWidth
                                            : 0
    color: ui.paneBgColor
    height: childrenRect.height

    EditPaneText {
        id: title
        objectName: "title"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: ui.paneLeftMargin
        anchors.right: parent.right
        anchors.rightMargin: ui.paneRightMargin
        text: qsTr("Reference Targets")
    }

    Rectangle {
        id: targetGroupRect
        objectName: "targetGroup"

        readonly property int maxContentHeight: widget.visibleTargetCount * ui.paneSingleLineControlHeight
                                                + (widget.visibleTargetCount - 1) * widget.rowGapHeight

        // The From and To inputs: the model's flag follows the input; arming
        // one disarms the middle rows and makes clicks pick data objects.
        function armEnd(flag, checked) {
            if (!widget.model)
                return
            widget.model[flag] = checked
            if (checked) {
                widget.model.activeMiddleIndex = -1
                geometryToolsModel.selectMode = GeometrySelect.Data
            }
        }

        anchors.top: title.bottom
        anchors.topMargin: ui.paneUnderTextMargin
        anchors.left: parent.left
        anchors.leftMargin: ui.paneLeftMargin
        anchors.right: parent.right
        anchors.rightMargin: ui.paneRightMargin
        height: 2 * ui.controlGroupPadding + (refScrollBar.visible ? maxContentHeight : viewport.contentHeight)
        color: ui.paneBgColor
        border.color: ui.borderColor
        border.width: ui.borderWidth

        ButtonGroup {
            id: targetGroup
            exclusive: true
        }

        Flickable {
            id: viewport
            objectName: "viewport"
            anchors.fill: parent
            anchors.topMargin: ui.controlGroupPadding
            anchors.leftMargin: ui.controlGroupPadding
            anchors.bottomMargin: ui.controlGroupPadding
            anchors.rightMargin: 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: targetColumn.implicitHeight

            ScrollBar.vertical: ScrollBar {
                id: refScrollBar
                objectName: "refScrollBar"
                anchors.right: viewport.right
                anchors.rightMargin: -1
                visible: 2 + middleTargetRepeater.count > widget.visibleTargetCount
                policy: ScrollBar.AlwaysOn
                contentItem: Rectangle {
                    implicitWidth: ui.paneScrollBarWidth
                    radius: ui.paneScrollBarRadius
                    color: ui.paneScrollBarColor
                    opacity: 0.8
                    visible: refScrollBar.size < 1.0
                }
            }

            Column {
                id: targetColumn
                objectName: "targetColumn"
                width: viewport.width
                spacing: 0

                Rectangle {
                    id: fromRow
                    width: targetColumn.width
                    height: ui.paneSingleLineControlHeight
                    color: ui.paneBgColor

                    EditPaneText {
                        id: fromText
                        width: widget.inlineTextWidth
                        anchors.left: parent.left
                        anchors.leftMargin: ui.controlGroupPadding
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("From Target:")
                    }
                    SelectionInput {
                        id: fromInput
                        objectName: "fromInput"
                        anchors.top: parent.top
                        anchors.left: fromText.right
                        anchors.right: parent.right
                        anchors.rightMargin: widget.inputRightMargin
                        group: targetGroup
                        text: widget.model ? widget.model.fromTargetName : ""
                        onCheckedChanged: targetGroupRect.armEnd("fromActive", checked)
                    }
                }

                Item {
                    id: insertAfterFromArea
                    objectName: "insertAfterFromArea"
                    width: targetColumn.width
                    height: widget.rowGapHeight
                    z: 1001
                    enabled: !!widget.model && widget.model.targetCount > 1

                    readonly property bool shown: widget.enableMidTarget
                                                  && (insertAfterFromHover.hovered || insertAfterFromButton.hovered)

                    HoverHandler { id: insertAfterFromHover }

                    Rectangle {
                        objectName: "insertAfterFromLine"
                        height: parent.height
                        anchors.left: parent.left
                        anchors.leftMargin: ui.controlGroupPadding + widget.inlineTextWidth
                        anchors.right: insertAfterFromButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        color: ui.separatorLineColor
                        visible: insertAfterFromArea.shown
                    }
                    PushButton {
                        id: insertAfterFromButton
                        objectName: "insertAfterFromButton"
                        width: widget.actionButtonSize
                        height: widget.actionButtonSize
                        anchors.right: parent.right
                        anchors.rightMargin: ui.controlGroupPadding + ui.paneScrollBarWidth
                        anchors.verticalCenter: parent.verticalCenter
                        text: "+"
                        visible: insertAfterFromArea.shown
                        onClicked: widget.model.insertMiddleTarget(0)
                    }
                }

                Repeater {
                    id: middleTargetRepeater
                    objectName: "middleTargetRepeater"
                    model: widget.model ? widget.model.middleTargetNames : []

                    delegate: Item {
                        id: middleRoot

                        required property int index
                        required property string modelData

                        function isActive() { return !!widget.model && widget.model.activeMiddleIndex === index }

                        objectName: "middleTargetRow" + index
                        width: targetColumn.width
                        height: ui.paneSingleLineControlHeight + widget.rowGapHeight
                        z: 1000 - index

                        Rectangle {
                            id: middleRow
                            width: parent.width
                            height: ui.paneSingleLineControlHeight
                            color: ui.paneBgColor

                            HoverHandler { id: middleRowHover }

                            EditPaneText {
                                id: middleText
                                objectName: "middleText"
                                width: widget.inlineTextWidth
                                anchors.left: parent.left
                                anchors.leftMargin: ui.controlGroupPadding
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Mid Target %1:").arg(middleRoot.index + 1)
                            }
                            SelectionInput {
                                id: middleTarget
                                objectName: "middleTarget"
                                anchors.top: parent.top
                                anchors.left: middleText.right
                                anchors.right: parent.right
                                anchors.rightMargin: widget.inputRightMargin
                                group: targetGroup
                                text: middleRoot.modelData
                                checked: middleRoot.isActive()
                                onCheckedChanged: {
                                    if (!widget.model)
                                        return
                                    if (checked) {
                                        if (widget.model.activeMiddleIndex !== middleRoot.index)
                                            widget.model.activeMiddleIndex = middleRoot.index
                                        geometryToolsModel.selectMode = GeometrySelect.Data
                                    } else if (widget.model.activeMiddleIndex === middleRoot.index) {
                                        widget.model.activeMiddleIndex = -1
                                    }
                                }
                                // A click toggles by assignment: the row follows the model again.
                                onClicked: checked = Qt.binding(middleRoot.isActive)
                            }
                            PushButton {
                                id: removeMiddleButton
                                objectName: "removeMiddleButton"
                                width: widget.actionButtonSize
                                height: widget.actionButtonSize
                                anchors.right: parent.right
                                anchors.rightMargin: ui.controlGroupPadding + ui.paneScrollBarWidth
                                anchors.verticalCenter: parent.verticalCenter
                                text: "-"
                                visible: middleRowHover.hovered || hovered
                                onClicked: widget.model.removeMiddleTarget(middleRoot.index)
                            }
                        }

                        Item {
                            id: insertAfterMiddleArea
                            objectName: "insertAfterMiddleArea"
                            width: parent.width
                            height: widget.rowGapHeight
                            anchors.bottom: parent.bottom

                            readonly property bool shown: insertAfterMiddleHover.hovered
                                                          || insertAfterMiddleButton.hovered

                            HoverHandler { id: insertAfterMiddleHover }

                            Rectangle {
                                objectName: "insertAfterMiddleLine"
                                height: widget.rowGapHeight
                                anchors.left: parent.left
                                anchors.leftMargin: ui.controlGroupPadding + widget.inlineTextWidth
                                anchors.right: insertAfterMiddleButton.left
                                anchors.verticalCenter: parent.verticalCenter
                                color: ui.separatorLineColor
                                visible: insertAfterMiddleArea.shown
                            }
                            PushButton {
                                id: insertAfterMiddleButton
                                objectName: "insertAfterMiddleButton"
                                width: widget.actionButtonSize
                                height: widget.actionButtonSize
                                anchors.right: parent.right
                                anchors.rightMargin: ui.controlGroupPadding + ui.paneScrollBarWidth
                                anchors.verticalCenter: parent.verticalCenter
                                text: "+"
                                visible: insertAfterMiddleArea.shown
                                onClicked: widget.model.insertMiddleTarget(middleRoot.index + 1)
                            }
                        }
                    }
                }

                Rectangle {
                    id: toRow
                    width: targetColumn.width
                    height: ui.paneSingleLineControlHeight
                    color: ui.paneBgColor

                    EditPaneText {
                        id: toText
                        width: widget.inlineTextWidth
                        anchors.left: parent.left
                        anchors.leftMargin: ui.controlGroupPadding
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("To Target:")
                    }
                    SelectionInput {
                        id: toInput
                        objectName: "toInput"
                        anchors.top: parent.top
                        anchors.left: toText.right
                        anchors.right: parent.right
                        anchors.rightMargin: widget.inputRightMargin
                        group: targetGroup
                        text: widget.model ? widget.model.toTargetName : ""
                        onCheckedChanged: targetGroupRect.armEnd("toActive", checked)
                    }
                }
            }
        }
    }

    EditPaneText {
        id: countText
        objectName: "countText"
        width: widget.inlineTextWidth
        anchors.top: targetGroupRect.bottom
        anchors.topMargin: ui.paneUnderControlMargin
        anchors.left: parent.left
        anchors.leftMargin: ui.paneLeftMargin
        text: qsTr("Target Count: %1").arg(widget.model ? widget.model.targetCount : 0)
    }
}
