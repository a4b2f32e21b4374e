import QtQuick
import QtQuick.Controls
import vantrel

// The tool actions behind the tool-group buttons (`toolActions`): a key
// opens the menu of its panes, its own pane, or else runs the named action
// of that name. Panes of plug-ins that are not loaded are left out, and a
// key with nothing to open is disabled.
Item {
    id: tools

    // The button that triggered the last action: menus open under it.
    property Item actionSource: null
    // The button whose menu is open, if any: its tool tip would cover the menu.
    readonly property Item menuOpenUnder: menuLoader.item && menuLoader.item.visible ? actionSource : null
    // Changes when the enabled states may have changed.
    readonly property int revision: vtl.revision + (vtlstation.stationOpen ? 1 : 0)

    function part(text, file, type) {
        return { "text": text, "url": "qrc:/modeling/" + file, "args": [type] }
    }
    function pane(text, file) {
        return { "text": text, "url": "qrc:/modeling/" + file, "args": [] }
    }
    function graphicsPane(text, file) {
        return { "text": text, "url": "qrc:/graphics/" + file, "args": [] }
    }
    function framePane(text, file, type) {
        return { "text": text, "url": "qrc:/home/" + file, "args": [type] }
    }

    // Keys that open a menu of panes.
    readonly property var menus: ({
        "createSolid": [part(qsTr("Box"), "CreateBoxPane.qml", 0), part(qsTr("Cone"), "CreateConePane.qml", 2),
                        part(qsTr("Cylinder"), "CreateCylinderPane.qml", 3), part(qsTr("Sphere"), "CreateSpherePane.qml", 5)],
        "createCurve": [part(qsTr("Line"), "CreateLinePane.qml", 6), part(qsTr("Circle"), "CreateCirclePane.qml", 7),
                        part(qsTr("Three-Point Circle"), "CreateThreePointCirclePane.qml", 8),
                        part(qsTr("Arc"), "CreateArcPane.qml", 9), part(qsTr("Ellipse"), "CreateEllipsePane.qml", 11),
                        part(qsTr("Elliptical Arc"), "CreateEllipticalArcPane.qml", 10),
                        part(qsTr("Rectangle"), "CreateRectanglePane.qml", 12),
                        part(qsTr("Polygon"), "CreatePolygonPane.qml", 13),
                        part(qsTr("Polyline"), "CreatePolylinePane.qml", 14),
                        part(qsTr("Spline"), "CreateSplinePane.qml", 15)],
        "createSurface": [pane(qsTr("Surface Circle"), "CreateDiskPane.qml"),
                          pane(qsTr("Trimmed Surface"), "CreateTrimmedSurface.qml")],
        "createAdvancedCurve": [pane(qsTr("Iso-parametric Curves"), "CreateIsoparametricCurvesPane.qml"),
                                pane(qsTr("Radial Curves"), "CreateRadialCurvesPane.qml"),
                                pane(qsTr("Section Curves"), "CreateSectionCurve.qml"),
                                pane(qsTr("Multi-Guide Curves"), "CreateMultiGuideCurve.qml"),
                                pane(qsTr("Projection Curves"), "CreateProjectionCurves.qml"),
                                pane(qsTr("Curve on Surface"), "CurveOnSurfacePane.qml"),
                                pane(qsTr("Wire Offset"), "CreatePlanarWireOffset.qml")],
        "createFrame": [framePane(qsTr("Create Frame"), "CreateFramePane.qml", 0),
                        framePane(qsTr("Create Frame From Points"), "CreateFrameFromPointsPane.qml", 1),
                        framePane(qsTr("Create Frame From Circle Points"), "CreateFrameCirclePoints.qml", 2)],
        "setDisplayStyle": [graphicsPane(qsTr("Display Mode"), "SetDisplayModePane.qml"),
                            graphicsPane(qsTr("Projection"), "SetProjectionPane.qml")],
        "graphicsSettings": [graphicsPane(qsTr("Body Material"), "GraphicsSettingPane.qml"),
                             graphicsPane(qsTr("Mechanism Material"), "MechanismMaterialPane.qml")]
    })
    // Keys that open one pane.
    readonly property var panes: ({
        "createAssembly": pane(qsTr("Create Assembly"), "CreateAssemblyPane.qml"),
        "createPart": pane(qsTr("Create Part"), "CreatePartPane.qml"),
        "booleanOperation": pane(qsTr("Boolean Operation"), "BooleanSubtractPane.qml"),
        "createPoint": pane(qsTr("Create Point"), "CreatePoint.qml"),
        "createChamfer": pane(qsTr("Create Chamfer"), "CreateChamferPane.qml"),
        "createFillet": pane(qsTr("Create Fillet"), "CreateFilletPane.qml"),
        "extractFaces": pane(qsTr("Extract Faces"), "ExtractFaces.qml"),
        "createMechanism": pane(qsTr("Create Mechanism"), "CreateMechanismPane.qml"),
        "createTool": pane(qsTr("Create Tool"), "CreateToolPane.qml"),
        "measure": pane(qsTr("Measure"), "Measure.qml"),
        "editStyle": graphicsPane(qsTr("Edit Style"), "EditObjectStyle.qml"),
        "graphicsStatistics": graphicsPane(qsTr("Graphics Statistics"), "GraphicsStatisticsPane.qml"),
        "lightSettings": graphicsPane(qsTr("Light Settings"), "LightSettingPane.qml")
    })

    // Keys that ask for a file first and run their action with it.
    readonly property var fileDialogs: ({
        "importPointCloud": {
            "title": qsTr("Select a point cloud file"),
            "filters": [qsTr("Point clouds (*.pcd *.PCD *.ply *.PLY *.txt *.TXT *.xyz *.XYZ *.asc *.ASC *.csv *.CSV *.pts *.PTS)"),
                        qsTr("PCD files (*.pcd *.PCD)"), qsTr("PLY files (*.ply *.PLY)"),
                        qsTr("Text files (*.txt *.TXT *.xyz *.XYZ *.asc *.ASC *.csv *.CSV *.pts *.PTS)")]
        }
    })

    // Keys whose action takes arguments.
    readonly property var invocations: ({
        "createSmartComponent": () => [vtlcore.stationLogicId(), "UserComponent"],
        "movetoViewpoint": () => [graphicsModel.activeViewpointId],
        "updateViewpoint": () => [graphicsModel.activeViewpointId]
    })
    // Keys that act on the view point picked in the Graphics pane.
    readonly property var onViewPoint: ["movetoViewpoint", "updateViewpoint"]
    readonly property bool viewPointPicked: typeof graphicsModel !== "undefined" && graphicsModel !== null
                                            && graphicsModel.viewpointSelected

    // The menu entries whose panes are there.
    function menuEntries(name) {
        const entries = menus[name]
        return entries ? entries.filter(e => vtlcore.hasResource(e.url)) : []
    }
    function isEnabled(name) {
        if (!vtlstation.stationOpen)
            return false
        if (menus[name] !== undefined)
            return menuEntries(name).length > 0
        if (panes[name] !== undefined && vtlcore.hasResource(panes[name].url))
            return true
        if (onViewPoint.indexOf(name) >= 0 && !viewPointPicked)
            return false
        return vtl.isEnabled(vtl.toolAction(name))
    }
    readonly property var simulation: typeof simulationControlModel !== "undefined" ? simulationControlModel : null
    // 1 in motion, 2 paused (the run control's motion status).
    readonly property bool simulating: simulation !== null && (simulation.motionStatus === 1
                                                               || simulation.motionStatus === 2)
    // Known causes of a tool's disabled state that its action cannot tell.
    readonly property var reasons: ({
        "saveFile": qsTr("No program file is open: open one from the controller pane.")
    })
    // Why a disabled tool is disabled, in words.
    function disabledReason(name) {
        if (!vtlstation.stationOpen)
            return qsTr("Open or create a station first.")
        const action = vtl.toolAction(name)
        if (menus[name] === undefined && panes[name] === undefined && !vtl.hasAction(action))
            return qsTr("Not available: no loaded plug-in provides it.")
        if (menus[name] !== undefined && menuEntries(name).length === 0)
            return qsTr("Not available: no loaded plug-in provides its panes.")
        if (onViewPoint.indexOf(name) >= 0 && !viewPointPicked)
            return qsTr("Pick a view point in the Graphics pane first.")
        const reason = vtl.disabledReason(action)
        if (reason !== "")
            return reason
        if (reasons[name] !== undefined)
            return reasons[name]
        if (simulating)
            return qsTr("Not available while a simulation runs.")
        return qsTr("Not available for the station as it is now.")
    }
    function isCheckable(name) { return false }

    // The tool action of that name, as the bars and panes use it: its
    // `enabled` and `checkable` states and `trigger()`. Made on first use
    // and kept, so bindings on it stay live.
    property var made: ({})
    function action(name) {
        let entry = made[name]
        if (!entry) {
            entry = toolActionComponent.createObject(tools, { "name": name })
            made[name] = entry
        }
        return entry
    }
    Component {
        id: toolActionComponent
        QtObject {
            property string name
            // Read by the revision, so the state follows the action's.
            readonly property bool enabled: tools.revision >= 0 && tools.isEnabled(name)
            readonly property bool checkable: tools.isCheckable(name)
            function trigger() { tools.trigger(name) }
        }
    }
    // An offered entry either opens its pane or runs its named action.
    function openPane(entry) {
        if (entry.action !== undefined) {
            vtl.invoke(entry.action, entry.args)
            return
        }
        if (actionDialog)
            actionDialog.openPane(entry.url, entry.args)
    }
    function trigger(name) {
        if (!isEnabled(name))
            return
        if (menus[name] !== undefined) {
            showMenu(menuEntries(name))
            return
        }
        if (panes[name] !== undefined && vtlcore.hasResource(panes[name].url)) {
            openPane(panes[name])
            return
        }
        if (fileDialogs[name] !== undefined) {
            const dialog = makeFileDialog()
            if (!dialog)
                return
            dialog.action = name
            dialog.title = fileDialogs[name].title
            dialog.nameFilters = fileDialogs[name].filters
            dialog.open()
            return
        }
        // A plug-in's tool may answer with the panes or actions it offers: a menu.
        const invocation = invocations[name]
        const offered = vtl.invoke(vtl.toolAction(name), invocation ? invocation() : [])
        if (Array.isArray(offered) && offered.length > 0)
            showMenu(offered)
    }
    // Under the key that triggered it, or at the pointer.
    function showMenu(entries) {
        menuLoader.active = true
        const menu = menuLoader.item
        menu.entries = entries
        if (actionSource)
            menu.popup(actionSource, 0, actionSource.height)
        else
            menu.popup()
    }

    // Made for the first key that asks for a file, and kept: Qt's dialog
    // module would otherwise load, and the dialog be built, with the window.
    property var fileDialog: null
    function makeFileDialog() {
        if (fileDialog)
            return fileDialog
        const component = Qt.createComponent("qrc:/core/ToolActionFileDialog.qml")
        const dialog = component.status === Component.Ready ? component.createObject(tools) : null
        if (!dialog) {
            console.warn("The tool actions' file dialog could not be made:", component.errorString())
            vtl.messageBox(qsTr("The file dialog could not be made; the log tells why.")).show()
            return null
        }
        dialog.accepted.connect(function() { tools.runWithFile(dialog.selectedFile) })
        fileDialog = dialog
        return dialog
    }
    // The file dialog's key's action on the chosen file.
    function runWithFile(file) {
        if (fileDialog)
            vtl.invoke(fileDialog.action, [file])
    }

    // The keys' one menu, made for the first key that opens it, then kept.
    Loader {
        id: menuLoader
        active: false
        sourceComponent: ToolBarMenu {
            id: toolActionMenu
            objectName: "toolActionMenu"
            property var entries: []
            Instantiator {
                model: toolActionMenu.entries
                delegate: ToolBarMenuItem {
                    id: toolActionMenuItem
                    objectName: "toolActionMenuItem"
                    required property var modelData
                    text: modelData.text
                    detail: modelData.detail !== undefined ? modelData.detail : ""
                    imageSource: modelData.icon !== undefined ? modelData.icon : ""
                    onTriggered: tools.openPane(modelData)
                }
                onObjectAdded: (index, object) => toolActionMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => toolActionMenu.removeItem(object)
            }
        }
    }
}
