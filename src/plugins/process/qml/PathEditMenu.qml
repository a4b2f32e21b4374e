import QtQuick
import QtQuick.Controls
import vantrel

// The right-click menu of a path in the 3D view: its tilts, its vectors and
// the split at the picked point.
Menu {
    id: menu
    objectName: "pathEditMenu"
    property var menuModel: null
    width: 200

    onClosed: if (menuModel) menuModel.pathMenuClosed()

    Menu {
        title: qsTr("Tilt")
        MenuItem {
            objectName: "tiltSelectedVectorItem"
            text: qsTr("Selected Vector")
            enabled: menu.menuModel !== null && menu.menuModel.vectorSelected
            onTriggered: menu.menuModel.tiltSelectedVectors()
        }
        MenuItem {
            objectName: "tiltWholePathItem"
            text: qsTr("Whole Path")
            onTriggered: menu.menuModel.tiltWholePath()
        }
        MenuItem {
            objectName: "resetTiltsItem"
            text: qsTr("Reset Tilts")
            onTriggered: menu.menuModel.ResetTilts()
        }
    }
    Menu {
        title: qsTr("Vector")
        MenuItem {
            objectName: "interpolateVectorItem"
            text: qsTr("Interpolate Vector")
            enabled: menu.menuModel !== null && menu.menuModel.vectorRangeSelected
            onTriggered: menu.menuModel.interpolateSelectedVectors()
        }
        MenuItem {
            objectName: "removeVectorItem"
            text: qsTr("Remove Vector")
            enabled: menu.menuModel !== null && menu.menuModel.vectorSelected
            onTriggered: menu.menuModel.removeSelectedVectors()
        }
        MenuItem {
            objectName: "addVectorItem"
            text: qsTr("Add Vector")
            onTriggered: menu.menuModel.bandAddVector()
        }
    }
    MenuItem {
        objectName: "splitPathItem"
        text: qsTr("Split Path")
        enabled: menu.menuModel !== null && menu.menuModel.pathSplittable
        onTriggered: menu.menuModel.splitSelectedPath()
    }
}
