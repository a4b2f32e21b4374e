import QtQuick
import QtQuick.Controls
import vantrel

// The station's view points: a click selects one; its menu moves the camera
// there, gives it the camera's pose or deletes it.
Rectangle {
    id: pane
    objectName: "graphicsPane"
    color: ui.paneBgColor
    onEnabledChanged: graphicsModel.viewpointSelected = false

    NormalText {
        id: title
        leftPadding: ui.paneLeftMargin
        height: ui.tableRowHeight
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Viewpoints")
    }

    ListView {
        id: list
        objectName: "viewPoints"
        anchors.top: title.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        currentIndex: -1
        model: graphicsModel
        delegate: Rectangle {
            id: item
            required property int index
            required property string display
            required property var id
            objectName: "viewPoint_" + index
            width: list.width
            height: ui.tableRowHeight
            color: ListView.isCurrentItem ? ui.paneTextSelectedColor : ui.tableViewBgColor
            NormalText {
                leftPadding: ui.paneLeftMargin
                anchors.verticalCenter: parent.verticalCenter
                text: item.display
                textFormat: Text.PlainText
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: function(mouse) {
                    list.currentIndex = item.index
                    graphicsModel.viewpointSelected = true
                    graphicsModel.activeViewpointId = item.id
                    if (mouse.button === Qt.RightButton) {
                        menu.viewPointId = item.id
                        menu.popup()
                    }
                }
            }
        }
    }

    TMenu {
        id: menu
        objectName: "viewPointMenu"
        property var viewPointId: 0
        MenuItem {
            objectName: "moveToViewPoint"
            text: qsTr("Move to Viewpoint")
            onTriggered: vtl.invokeAction("movetoViewPoint", [menu.viewPointId])
        }
        MenuItem {
            objectName: "updateViewPoint"
            text: qsTr("Update Viewpoint")
            onTriggered: vtl.invokeAction("updateViewPoint", [menu.viewPointId])
        }
        MenuItem {
            objectName: "deleteViewPoint"
            text: qsTr("Delete")
            onTriggered: {
                vtl.deleteObject(menu.viewPointId)
                graphicsModel.viewpointSelected = false
            }
        }
    }
}
