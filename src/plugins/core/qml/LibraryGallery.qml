import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel

// The galleries of the model library that the "Home" tools open: robot
// families (with brand and payload filters), tools, and tracks with
// positioners. A tile opens the home plug-in's import pane for its model.
Item {
    function show(which) { gallery.show(which) }

    // A tool-bar drop-down: it gives way to the action pane a tile opens.
    ToolBarPopup {
        id: gallery
        objectName: "libraryGallery"
        parent: Overlay.overlay

        // "robot", "tool" or "device".
        property string kind: ""
        // Payload ranges in kg; [0, 0] shows every payload.
        readonly property var payloadRanges: [[0, 0], [0, 5], [5, 20], [20, 100], [100, 10000]]

        modal: true
        focus: true
        anchors.centerIn: parent
        width: Math.min(760, parent.width - 80)
        height: Math.min(540, parent.height - 80)
        padding: 0

        function show(which) {
            kind = which
            if (kind === "robot") {
                brandBox.currentIndex = 0
                payloadBox.currentIndex = 0
                uniquedFamilyRobotsModel.setBrand("")
            }
            open()
        }

        // Opens a pane of the home plug-in in the action dialog.
        function openPane(qml, args, properties) {
            close()
            if (root.actionDialog)
                root.routedActionDialog().openPane(qml, args, properties)
        }

        background: Rectangle {
            color: ui.panelColor
            border.color: ui.borderColor
        }

        component Tile: AbstractButton {
            id: tile
            property string image: ""
            width: 160
            height: 190
            hoverEnabled: true
            background: Rectangle {
                radius: ui.radius
                color: tile.down ? ui.selectionColor : tile.hovered ? ui.hoverColor : ui.panelAltColor
            }
            contentItem: Column {
                spacing: 4
                topPadding: 6
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 148
                    height: 148
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(296, 296)
                    source: tile.image
                }
                Text {
                    width: tile.width - 8
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: ui.textColor
                    font.pixelSize: ui.smallFontSize
                }
            }
        }

        component Heading: Text {
            Layout.leftMargin: 12
            textFormat: Text.PlainText
            color: ui.textDimColor
            font.pixelSize: ui.smallFontSize
            font.capitalization: Font.AllUppercase
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8

            RowLayout {
                visible: gallery.kind === "robot"
                spacing: 8
                Text { text: qsTr("Brand"); color: ui.textColor; textFormat: Text.PlainText }
                ComboBox {
                    id: brandBox
                    objectName: "brandBox"
                    Layout.preferredWidth: 180
                    // Robots without a brand are listed under "Generic".
                    model: [qsTr("Generic")].concat(typeof uniquedFamilyRobotsModel !== "undefined" && uniquedFamilyRobotsModel
                                                      ? uniquedFamilyRobotsModel.sourceModel.robotBrands : [])
                    onActivated: (index) => uniquedFamilyRobotsModel.setBrand(index === 0 ? "" : currentText)
                }
                Text { text: qsTr("Payload"); color: ui.textColor; textFormat: Text.PlainText }
                ComboBox {
                    id: payloadBox
                    objectName: "payloadBox"
                    Layout.preferredWidth: 160
                    model: [qsTr("All"), "0 - 5 kg", "5 - 20 kg", "20 - 100 kg", qsTr("over 100 kg")]
                    onActivated: (index) => uniquedFamilyRobotsModel.setPayloadRange(gallery.payloadRanges[index][0],
                                                                                     gallery.payloadRanges[index][1])
                }
                Item { Layout.fillWidth: true }
            }

            // Robots and tools: grid views over the library's item models,
            // whose rows carry the family or tool name.
            component ModelGrid: GridView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                cellWidth: 168
                cellHeight: 198
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
            }

            ModelGrid {
                id: robotModelGrid
                objectName: "robotModelGrid"
                visible: gallery.kind === "robot"
                model: gallery.kind === "robot" && typeof uniquedFamilyRobotsModel !== "undefined"
                       ? uniquedFamilyRobotsModel : null
                delegate: Tile {
                    required property string family
                    required property string imgsource
                    objectName: "galleryTile_" + family
                    text: family
                    image: imgsource
                    onClicked: gallery.openPane("qrc:/home/ImportManipulatorPane.qml", [], {family: family})
                }
            }

            ModelGrid {
                id: toolModelGrid
                objectName: "toolModelGrid"
                visible: gallery.kind === "tool"
                model: gallery.kind === "tool" && typeof systemToolModels !== "undefined" ? systemToolModels : null
                delegate: Tile {
                    required property string name
                    required property string path
                    objectName: "galleryTile_" + name
                    text: name
                    image: "image://library/" + path
                    onClicked: gallery.openPane("qrc:/home/ImportToolPane.qml", [{name: name, path: path}], {})
                }
            }

            Text {
                visible: gallery.kind === "robot" && robotModelGrid.count === 0
                text: qsTr("No robot of this brand and payload in the library")
                textFormat: Text.PlainText
                color: ui.textDimColor
            }

            ScrollView {
                visible: gallery.kind === "device"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                ColumnLayout {
                    width: gallery.width - 20
                    spacing: 6
                    Heading { text: qsTr("Tracks") }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: gallery.kind === "device" ? systemTrackModels : null
                            Tile {
                                objectName: "galleryTile_" + model.name
                                text: model.name
                                image: "image://library/" + model.path
                                onClicked: gallery.openPane("qrc:/home/ImportSysTrackPane.qml",
                                                            [{name: model.name, path: model.path}], {})
                            }
                        }
                    }
                    Heading { text: qsTr("Positioners") }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: gallery.kind === "device" ? systemPositionerModels : null
                            Tile {
                                objectName: "galleryTile_" + model.name
                                text: model.name
                                image: "image://library/" + model.preview
                                onClicked: gallery.openPane("qrc:/home/ImportPositionerPane.qml", [model.name], {})
                            }
                        }
                    }
                }
            }
        }
    }
}
