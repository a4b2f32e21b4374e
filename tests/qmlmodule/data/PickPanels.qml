import QtQuick
import QtQuick.Controls
import vantrel

// A pane with a face and an edge panel in one button group, over real
// selection models, as a machining pane lays them out.
Rectangle {
    id: pane
    objectName: "pickPanels"

    property alias faceModel: faces
    property alias edgeModel: edges

    width: parent ? parent.width : 320
    height: column.height
    color: ui.paneBgColor

    FaceSelectionModel { id: faces }
    EdgeListModel { id: edges }
    ButtonGroup { id: pickGroup }

    Column {
        id: column
        width: pane.width

        FaceSelection {
            objectName: "faceSelectionPanel"
            model: faces
            group: pickGroup
        }
        EdgeSelection {
            objectName: "edgeSelectionPanel"
            model: edges
            group: pickGroup
            showHoverArrow: true
            title: qsTr("Drive Curves")
        }
    }
}
