import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Edge Operation" page: edges clicked in the 3D view become the paths
// of the list below, new or joined to a listed one by "Auto Merge".
Rectangle {
    id: pane
    objectName: "edgeMfgPathPane"

    property alias paneModel: edgeModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    EdgeMfgPathModel { id: edgeModel }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        CheckBox {
            objectName: "generateFeatureOperation"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Generate Feature Operation")
            checked: edgeModel.generateFeatureOperation
            onToggled: edgeModel.generateFeatureOperation = checked
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            EditPaneText { text: qsTr("Auto Merge"); Layout.preferredWidth: 120 }
            ListBox {
                objectName: "joinMergeType"
                Layout.fillWidth: true
                model: edgeModel.joinMergeTypeNames
                currentIndex: edgeModel.joinMergeType
                onActivated: index => edgeModel.joinMergeType = index
            }
        }
        CheckBox {
            objectName: "autoSelectTangentEdge"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Auto Select Tangent Edges")
            checked: edgeModel.autoSelectTangentEdge
            onToggled: edgeModel.autoSelectTangentEdge = checked
        }
        PathList {
            Layout.fillWidth: true
            model: edgeModel.pathListModel
        }
    }
}
