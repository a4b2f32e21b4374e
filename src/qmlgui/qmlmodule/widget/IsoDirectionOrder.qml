import QtQuick
import QtQuick.Layouts
import vantrel

// The "Curve Direction and Order" section: along which surface parameter
// and in which sense the iso curves run, and in which sense of the other
// parameter they follow each other. Both rows show the model at all times;
// a click writes only a value the model does not hold yet.
FoldLayout {
    id: isoDirectionOrder

    property IsoDirectionOrderModel model: null
    readonly property int textWidth: 120

    title: qsTr("Curve Direction and Order")

    Rectangle {
        id: directionSetup
        objectName: "directionSetup"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        implicitHeight: orderText.y + orderText.height
        color: ui.paneBgColor

        // The rows' own helpers: the panel itself offers only its properties.
        // IsoDirectionOrderModel.IsoType, in the order the buttons show them.
        readonly property var buttons: [
            { text: "+U", value: IsoDirectionOrderModel.PositiveU },
            { text: "-U", value: IsoDirectionOrderModel.NegativeU },
            { text: "+V", value: IsoDirectionOrderModel.PositiveV },
            { text: "-V", value: IsoDirectionOrderModel.NegativeV }
        ]

        function isU(value) {
            return value === IsoDirectionOrderModel.PositiveU || value === IsoDirectionOrderModel.NegativeU
        }

        // A new direction resets the order to the positive sense of the other parameter.
        function chooseDirection(value) {
            if (!isoDirectionOrder.model || isoDirectionOrder.model.direction === value)
                return
            isoDirectionOrder.model.direction = value
            isoDirectionOrder.model.order = isU(value) ? IsoDirectionOrderModel.PositiveV : IsoDirectionOrderModel.PositiveU
        }

        function chooseOrder(value) {
            if (!isoDirectionOrder.model || isoDirectionOrder.model.order === value)
                return
            isoDirectionOrder.model.order = value
        }

        EditPaneText {
            id: directionText
            objectName: "directionText"
            anchors.top: parent.top
            anchors.left: parent.left
            width: isoDirectionOrder.textWidth
            height: ui.paneSingleLineControlHeight
            text: qsTr("Direction")
        }
        RowLayout {
            id: directionBtns
            objectName: "directionBtns"
            anchors.left: directionText.right
            anchors.right: parent.right
            anchors.verticalCenter: directionText.verticalCenter
            height: ui.paneSingleLineControlHeight
            spacing: ui.paneControllerMargin
            // The four buttons share the row equally.
            readonly property real buttonWidth: (width - spacing * 3) / 4

            Repeater {
                model: directionSetup.buttons
                delegate: TRadioButtonEx {
                    required property var modelData
                    objectName: "direction" + modelData.text
                    text: modelData.text
                    Layout.fillWidth: true
                    Layout.preferredWidth: directionBtns.buttonWidth
                    implicitHeight: directionBtns.height
                    autoExclusive: false
                    checked: isCurrent()
                    function isCurrent() {
                        return !!isoDirectionOrder.model && isoDirectionOrder.model.direction === modelData.value
                    }
                    // The click goes to the model; the binding shows its answer.
                    onClicked: {
                        directionSetup.chooseDirection(modelData.value)
                        checked = Qt.binding(isCurrent)
                    }
                }
            }
        }

        EditPaneText {
            id: orderText
            objectName: "orderText"
            anchors.top: directionText.bottom
            anchors.topMargin: ui.paneUnderControlMargin
            anchors.left: parent.left
            width: isoDirectionOrder.textWidth
            height: ui.paneSingleLineControlHeight
            text: qsTr("Order")
        }
        RowLayout {
            id: orderBtns
            objectName: "orderBtns"
            // The order runs along the parameter the direction does not use.
            readonly property bool isUDirection: !!isoDirectionOrder.model
                                                 && directionSetup.isU(isoDirectionOrder.model.direction)
            anchors.left: orderText.right
            anchors.right: parent.right
            anchors.verticalCenter: orderText.verticalCenter
            height: ui.paneSingleLineControlHeight
            spacing: ui.paneControllerMargin
            readonly property real buttonWidth: (width - spacing * 3) / 4

            Repeater {
                model: directionSetup.buttons
                delegate: TRadioButtonEx {
                    required property var modelData
                    objectName: "order" + modelData.text
                    text: modelData.text
                    Layout.fillWidth: true
                    Layout.preferredWidth: orderBtns.buttonWidth
                    implicitHeight: orderBtns.height
                    autoExclusive: false
                    enabled: directionSetup.isU(modelData.value) !== orderBtns.isUDirection
                    checked: isCurrent()
                    function isCurrent() {
                        return !!isoDirectionOrder.model && isoDirectionOrder.model.order === modelData.value
                    }
                    onClicked: {
                        directionSetup.chooseOrder(modelData.value)
                        checked = Qt.binding(isCurrent)
                    }
                }
            }
        }
    }
}
