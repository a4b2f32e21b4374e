import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import vantrel

// The station's view points as a tree: a click makes one the active view
// point; its menu moves the camera there, gives it the camera's pose or
// deletes it. The tree's selection is the system-wide one while the pane
// is shown.
Rectangle {
    id: pane
    objectName: "graphicsPane"
    color: ui.paneBgColor
    onEnabledChanged: graphicsModel.viewpointSelected = false

    // The tree follows the model's requests to show a view point while the
    // pane is the one in front.
    function setTreeActive(active) {
        list.isActive = active
        if (active)
            treeSelectionModel.setSourceModel(graphicsModel)
    }
    onVisibleChanged: setTreeActive(visible)

    NormalText {
        id: title
        leftPadding: ui.paneLeftMargin
        height: ui.tableRowHeight
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Viewpoints")
    }

    TTreeView {
        id: list
        objectName: "viewPoints"
        anchors.top: title.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        model: graphicsModel
        delegate: DelegateChooser {
            role: "type"
            DelegateChoice {
                roleValue: TreeModel.ItemType.ViewPoint
                ViewPointDelegate {}
            }
            DelegateChoice {
                TTreeViewDelegate {}
            }
        }
        Component.onCompleted: {
            treeSelectionModel.addSelectionModelMap(graphicsModel, selectionModel)
            pane.setTreeActive(pane.visible)
        }
        Component.onDestruction: treeSelectionModel.removeSelectionModelMap(graphicsModel, selectionModel)
    }
}
