import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Create Arc Seam Mfgs and Operations" page: a base and a side set of
// faces and the task the seams belong to.
Rectangle {
    id: pane
    objectName: "createArcSeamMfgPane"

    property alias paneModel: seamModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    CreateArcSeamMfgModel { id: seamModel }
    QtObject {
        id: choice
        property int taskId: 0
    }
    ButtonGroup { id: inputs }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        FaceSelection {
            objectName: "baseSet"
            Layout.fillWidth: true
            title: qsTr("Base Set")
            model: seamModel.baseFaceSelectionModel
            group: inputs
        }
        FaceSelection {
            objectName: "sideSet"
            Layout.fillWidth: true
            title: qsTr("Side Set")
            model: seamModel.sideFaceSelectionModel
            group: inputs
        }
        // The task list anchors itself to its parent's top: it gets a
        // parent of its own.
        Item {
            Layout.fillWidth: true
            implicitHeight: taskChoice.implicitHeight
            TaskSelection {
                id: taskChoice
                width: parent.width
                parentModel: choice
            }
        }
        PushButton {
            objectName: "createButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            Layout.bottomMargin: ui.paneUnderControlMargin
            text: qsTr("Create")
            enabled: seamModel.baseFaceSelectionModel.faceCount > 0 && seamModel.sideFaceSelectionModel.faceCount > 0
            onClicked: seamModel.create(choice.taskId)
        }
    }
}
