import QtQuick
import QtQuick.Controls
import vantrel

// The map settings and the legend. The settings feed the analysis grid at
// once and reach the model on the pane's `refresh`.
Item {
    id: mapping
    objectName: "optimizeMappingPane"

    required property Item optimizePane
    readonly property var optimizeModel: optimizePane.optimizeModel

    function writeSettings() {
        var m = optimizeModel
        var newYResolution = verticalBox.currentValue
        var newXBlockStep = Math.min(m.xMax - m.xMin, horizontalBox.currentValue)
        var newYMax = rangeBox.value
        if (newYResolution !== m.yResolution || newXBlockStep !== m.xBlockStep || newYMax !== m.yMax)
            optimizePane.fullGridCalculated = false
        m.yResolution = newYResolution
        m.xBlockStep = newXBlockStep
        m.yMax = newYMax
    }

    Connections {
        target: mapping.optimizePane
        function onRefresh() { mapping.writeSettings() }
    }
    Connections {
        target: mapping.optimizeModel
        function onYMaxChanged() { rangeBox.value = mapping.optimizeModel.yMax }
    }

    // A short editor area scrolls the settings.
    Flickable {
        anchors.fill: parent
        contentHeight: settings.height + 2 * ui.paneTopMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: settings
            x: ui.paneLeftMargin
            y: ui.paneTopMargin
            width: mapping.width - 2 * ui.paneLeftMargin
            spacing: ui.paneUnderControlMargin

            Repeater {
                model: mapping.optimizeModel.legendItems
                Item {
                    objectName: "legend_" + modelData.name
                    width: parent.width
                    height: 26
                    Rectangle {
                        id: dot
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        radius: 6
                        color: modelData.color
                        opacity: modelData.checked ? 1 : 0.2
                    }
                    Text {
                        anchors.left: dot.right
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.name
                        textFormat: Text.PlainText
                        color: modelData.checked ? ui.contentTextColor : "#666666"
                        font.pixelSize: ui.fontSize
                    }
                    Image {
                        objectName: "legendEye"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        sourceSize: Qt.size(18, 18)
                        source: modelData.checked ? "qrc:/images/visible.svg" : "qrc:/taskdata/invisible.svg"
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -4
                            onClicked: modelData.checked = !modelData.checked
                        }
                    }
                }
            }

            EditPaneText { text: qsTr("Vertical:") }
            ListBox {
                id: verticalBox
                objectName: "verticalBox"
                width: parent.width
                textRole: "text"
                valueRole: "value"
                model: [{ text: qsTr("Low (20)"), value: 20 }, { text: qsTr("Normal (50)"), value: 50 },
                        { text: qsTr("High (100)"), value: 100 }]
                currentIndex: 1
                onCurrentValueChanged: mapping.optimizePane.chosenYResolution = currentValue
            }

            EditPaneText { text: qsTr("Horizontal:") }
            ListBox {
                id: horizontalBox
                objectName: "horizontalBox"
                width: parent.width
                textRole: "text"
                valueRole: "value"
                model: [{ text: qsTr("Low"), value: 10 }, { text: qsTr("Normal"), value: 3 },
                        { text: qsTr("High"), value: 1 }]
                currentIndex: 2
                onCurrentValueChanged: mapping.optimizePane.chosenXBlockStep = currentValue
            }

            EditPaneText { text: qsTr("Range:") }
            TSpinBox {
                id: rangeBox
                objectName: "rangeBox"
                width: parent.width
                height: ui.paneSingleLineControlHeight
                from: 0
                to: 180
                decimals: 0
                Component.onCompleted: value = mapping.optimizeModel.yMax
            }

            TCheckText {
                objectName: "showGridBox"
                text: qsTr("Show Grid:")
                onCheckedChanged: mapping.optimizePane.showAnalysisGrid = checked
            }
        }
    }
}
