import QtQuick
import QtQuick.Controls
import vantrel

// The geometry counts of the links and parts in the scene when the pane
// opened; each row's counts with their share of the total.
Rectangle {
    id: pane
    objectName: "graphicsStatisticsPane"
    color: ui.paneBgColor
    implicitWidth: 820
    implicitHeight: 360

    GraphicsStatisticsModel { id: statistics }
    Component.onCompleted: signalAssistant.setActionDialogTitle(qsTr("Graphics Statistics"))

    readonly property var columns: [
        { "title": qsTr("Name"), "role": "name", "width": 300 },
        { "title": qsTr("Bodies"), "role": "bodies", "width": 100 },
        { "title": qsTr("Faces"), "role": "faces", "width": 100 },
        { "title": qsTr("Triangles"), "role": "triangles", "width": 150 },
        { "title": qsTr("Vertices"), "role": "vertices", "width": 150 }
    ]
    readonly property var totals: ({
        "bodies": statistics.getTotalBodies(), "faces": statistics.getTotalFaces(),
        "triangles": statistics.getTotalTriangles(), "vertices": statistics.getTotalVertices()
    })
    function cell(row, role, value) {
        if (role === "name" || row === 0)
            return String(value)
        const total = totals[role]
        const share = total > 0 ? 100 * value / total : 0
        return value + "(" + share.toFixed(1) + "%)"
    }

    Row {
        id: header
        x: 10
        y: 10
        Repeater {
            model: pane.columns
            EditPaneText { width: modelData.width; height: 26; text: modelData.title; font.bold: true }
        }
    }
    ListView {
        objectName: "statisticsList"
        anchors { left: header.left; top: header.bottom; right: parent.right; bottom: parent.bottom; bottomMargin: 10 }
        clip: true
        model: statistics
        ScrollBar.vertical: ScrollBar {}
        delegate: Row {
            id: line
            required property int index
            required property var model
            objectName: "statisticsRow_" + index
            Repeater {
                model: pane.columns
                EditPaneText {
                    objectName: "statisticsCell_" + line.index + "_" + modelData.role
                    width: modelData.width
                    height: 24
                    font.bold: line.index === 0
                    elide: Text.ElideRight
                    text: pane.cell(line.index, modelData.role, line.model[modelData.role])
                }
            }
        }
    }
}
