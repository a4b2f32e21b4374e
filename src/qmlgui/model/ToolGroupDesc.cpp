/*
 * Turns a static table of commands into ToolDesc records and serves them as named groups, one
 * ToolGroupDescModel per group id. Init creates the shared object, whose constructor translates
 * the table into tools and, if it finds a QML engine, publishes itself there as toolGroupDesc.
 * initToolGroup then fills a group from the action names saved in the settings or, without a saved
 * entry, from the table rows of that group. The models are handed pointers into tools, so its
 * elements must stay in place while the object lives. The models themselves belong to this object,
 * which deletes them on replacement, removal and destruction.
 */
#include "qmlgui/model/ToolGroupDesc.h"

#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/ToolGroupDescModel.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>

namespace vtl::gui {

// Set by the constructor and cleared by the destructor, so it is null before Init and again once
// the object is destroyed.
ToolGroupDesc* ToolGroupDesc::Instance = nullptr;

namespace {

// Ends in a slash because GroupKey appends the group id directly.
const QString kGroupKeyPrefix = QStringLiteral("Application/ToolGroupDesc/");
// Holds only the names of the user's own groups, as one list; the tools of a group are read from
// its own key, built by GroupKey.
const QString kUserGroupsKey = QStringLiteral("Application/UserToolGroups");

// One command of the table, kept as plain literals so that the table can be constexpr. Titles and
// tips are only marked for translation here; the lookup happens in the constructor, at run time.
struct Row
{
    // Compared exactly, case included, with the id given to initToolGroup; a row whose group
    // matches no id appears in no group by default.
    const char* group;
    // Saved groups refer to their tools by this string, so renaming an action drops the tool from
    // lists already stored.
    const char* action;
    // Source text marked in the QObject context, which is the one QObject::tr searches; under
    // another context the translation would not be found.
    const char* title;
    const char* tip; // null: the tooltip is the title
    const char* icon;
};

// The command vocabulary of the user interface, in table order.
constexpr Row kTable[] = {
    {"Home", "importRobot", QT_TRANSLATE_NOOP("QObject", "Import Robot"), QT_TRANSLATE_NOOP("QObject", "Import Robot\nImport robot that exists in the system model library"), "qrc:/images/robots_library.svg"},
    {"Home", "importTool", QT_TRANSLATE_NOOP("QObject", "Import Tool"), QT_TRANSLATE_NOOP("QObject", "Import Tool\nImport tool that exists in the system model library"), "qrc:/images/tools_library.svg"},
    {"Home", "importDevice", QT_TRANSLATE_NOOP("QObject", "Import Device"), QT_TRANSLATE_NOOP("QObject", "Import Device\nImport device that exists in the system model library"), "qrc:/images/devices_library.svg"},
    {"Home", "importUserLibrary", QT_TRANSLATE_NOOP("QObject", "Import User Library"), QT_TRANSLATE_NOOP("QObject", "Import User Library\nImport model that exists in the user model library"), "qrc:/images/import.svg"},
    {"Home", "importGeometry", QT_TRANSLATE_NOOP("QObject", "Import Geometry"), QT_TRANSLATE_NOOP("QObject", "Import Geometric Files\nImport STEP, IGES, STL files"), "qrc:/images/geometry.svg"},
    {"Home", "importPointCloud", QT_TRANSLATE_NOOP("QObject", "Import Point Cloud"), nullptr, "qrc:/images/import_pointcloud.svg"},
    {"Home", "createFrame", QT_TRANSLATE_NOOP("QObject", "Create Frame"), nullptr, "qrc:/images/homemenu_frame.svg"},
    {"Home", "createWobjdata", QT_TRANSLATE_NOOP("QObject", "Create Wobjdata"), QT_TRANSLATE_NOOP("QObject", "Create Workobject"), "qrc:/images/create_workobject.svg"},
    {"Home", "createTooldata", QT_TRANSLATE_NOOP("QObject", "Create Tooldata"), nullptr, "qrc:/images/create_tooldata.svg"},
    {"Home", "createSpeeddata", QT_TRANSLATE_NOOP("QObject", "Create Speeddata"), nullptr, "qrc:/images/create_speeddata.svg"},
    {"Home", "synchronizeTaskData", QT_TRANSLATE_NOOP("QObject", "Synchronize Task Data"), QT_TRANSLATE_NOOP("QObject", "Synchronize Robot Program\nSynchronize motion program data from station to virtual controller"), "qrc:/images/synchronization.svg"},
    {"Process", "createManualOperation", QT_TRANSLATE_NOOP("QObject", "Manual Operation"), nullptr, "qrc:/images/generic_operation.svg"},
    {"Process", "faceAreaOperation", QT_TRANSLATE_NOOP("QObject", "Face Area Operation"), nullptr, "qrc:/images/create_surface_coverage.svg"},
    {"Process", "edgeOperation", QT_TRANSLATE_NOOP("QObject", "Edge Operation"), nullptr, "qrc:/images/create_curve_mfg.svg"},
    {"Process", "faceContouringOperation", QT_TRANSLATE_NOOP("QObject", "Face Contouring Operation"), QT_TRANSLATE_NOOP("QObject", "Face Contouring Operation\nCreate operations from face boundaries"), "qrc:/images/face_boundary.svg"},
    {"Process", "contourOffsetOperation", QT_TRANSLATE_NOOP("QObject", "Contour Offset Operation"), nullptr, "qrc:/images/contour_offsets.svg"},
    {"Process", "createCurveOffsetOperation", QT_TRANSLATE_NOOP("QObject", "Curve Offset Operation"), nullptr, "qrc:/process/create_curve_offset_operation.svg"},
    {"Process", "additiveManufacture", QT_TRANSLATE_NOOP("QObject", "Additive Manufacture Operation"), nullptr, "qrc:/process/layered_additive.svg"},
    {"Process", "smoothData", QT_TRANSLATE_NOOP("QObject", "Smooth Data"), nullptr, "qrc:/images/interpolate.svg"},
    {"Process", "alpha", QT_TRANSLATE_NOOP("QObject", "Alpha"), nullptr, "qrc:/images/face_boundary.svg"},
    {"Exporter", "exportToRAPID", QT_TRANSLATE_NOOP("QObject", "Export to RAPID"), QT_TRANSLATE_NOOP("QObject", "Export Path to RAPID"), "qrc:/exporter/rapidexport.svg"},
    {"Exporter", "exportToKRL", QT_TRANSLATE_NOOP("QObject", "Export to KRL"), QT_TRANSLATE_NOOP("QObject", "Export Path to KRL"), "qrc:/exporter/kukaexport.svg"},
    {"Exporter", "exportToGSK", QT_TRANSLATE_NOOP("QObject", "Export to GSK"), QT_TRANSLATE_NOOP("QObject", "Export Path to GSK"), "qrc:/exporter/gskexport.svg"},
    {"Exporter", "exportToFanuc", QT_TRANSLATE_NOOP("QObject", "Export to Fanuc"), QT_TRANSLATE_NOOP("QObject", "Export Path to Fanuc"), "qrc:/exporter/fanucexport.svg"},
    {"Exporter", "exportToUlvar", QT_TRANSLATE_NOOP("QObject", "Export to Ulvar"), QT_TRANSLATE_NOOP("QObject", "Export Path to Ulvar"), "qrc:/exporter/ulvarexport.svg"},
    {"Graphics", "setDisplayStyle", QT_TRANSLATE_NOOP("QObject", "Set Display Style"), QT_TRANSLATE_NOOP("QObject", "Display Style"), "qrc:/images/display_style.svg"},
    {"Graphics", "editStyle", QT_TRANSLATE_NOOP("QObject", "Edit Style"), QT_TRANSLATE_NOOP("QObject", "Edit object Style"), "qrc:/graphics/edit_object_style.svg"},
    {"Graphics", "setVisibilities", QT_TRANSLATE_NOOP("QObject", "Set Visibilities"), QT_TRANSLATE_NOOP("QObject", "Show/Hide"), "qrc:/images/visibilities.svg"},
    {"Graphics", "graphicsStatistics", QT_TRANSLATE_NOOP("QObject", "Graphics Statistics"), QT_TRANSLATE_NOOP("QObject", "Graphics statistics"), "qrc:/images/graphics_statistics.svg"},
    {"Graphics", "viewAll", QT_TRANSLATE_NOOP("QObject", "View All"), QT_TRANSLATE_NOOP("QObject", "View all"), "qrc:/images/graphics_view_all.svg"},
    {"Graphics", "viewCenter", QT_TRANSLATE_NOOP("QObject", "View Center"), QT_TRANSLATE_NOOP("QObject", "View center"), "qrc:/images/graphics_view_center.svg"},
    {"Graphics", "viewIsometric", QT_TRANSLATE_NOOP("QObject", "View Isometric"), QT_TRANSLATE_NOOP("QObject", "Isometric"), "qrc:/images/graphics_isometric_view.svg"},
    {"Graphics", "viewFront", QT_TRANSLATE_NOOP("QObject", "View Front"), QT_TRANSLATE_NOOP("QObject", "Front"), "qrc:/images/graphics_front_view.svg"},
    {"Graphics", "viewBack", QT_TRANSLATE_NOOP("QObject", "View Back"), QT_TRANSLATE_NOOP("QObject", "Back"), "qrc:/images/graphics_back_view.svg"},
    {"Graphics", "viewLeft", QT_TRANSLATE_NOOP("QObject", "View Left"), QT_TRANSLATE_NOOP("QObject", "Left"), "qrc:/images/graphics_left_view.svg"},
    {"Graphics", "viewRight", QT_TRANSLATE_NOOP("QObject", "View Right"), QT_TRANSLATE_NOOP("QObject", "Right"), "qrc:/images/graphics_right_view.svg"},
    {"Graphics", "viewTop", QT_TRANSLATE_NOOP("QObject", "View Top"), QT_TRANSLATE_NOOP("QObject", "Top"), "qrc:/images/graphics_top_view.svg"},
    {"Graphics", "viewBottom", QT_TRANSLATE_NOOP("QObject", "View Bottom"), QT_TRANSLATE_NOOP("QObject", "Bottom"), "qrc:/images/graphics_bottom_view.svg"},
    {"Graphics", "createViewpoint", QT_TRANSLATE_NOOP("QObject", "Create Viewpoint"), QT_TRANSLATE_NOOP("QObject", "Create viewpoint"), "qrc:/images/create_viewpoint.svg"},
    {"Graphics", "movetoViewpoint", QT_TRANSLATE_NOOP("QObject", "Move to Viewpoint"), QT_TRANSLATE_NOOP("QObject", "Move to viewpoint"), "qrc:/images/moveto_viewpoint.svg"},
    {"Graphics", "updateViewpoint", QT_TRANSLATE_NOOP("QObject", "Update Viewpoint"), QT_TRANSLATE_NOOP("QObject", "Update viewpoint"), "qrc:/images/update_viewpoint.svg"},
    {"Graphics", "graphicsSettings", QT_TRANSLATE_NOOP("QObject", "Graphics Settings"), nullptr, "qrc:/images/graphics_setup.svg"},
    {"Graphics", "lightSettings", QT_TRANSLATE_NOOP("QObject", "Light Settings"), QT_TRANSLATE_NOOP("QObject", "Light Setting"), "qrc:/images/light_setup.svg"},
    {"Controller", "saveFile", QT_TRANSLATE_NOOP("QObject", "Save File"), nullptr, "qrc:/images/ulvar_save.svg"},
    {"Modeling", "createAssembly", QT_TRANSLATE_NOOP("QObject", "Create Assembly"), QT_TRANSLATE_NOOP("QObject", "Empty Assembly\nCreate an empty assembly"), "qrc:/images/menu_assembly.svg"},
    {"Modeling", "createPart", QT_TRANSLATE_NOOP("QObject", "Create Part"), QT_TRANSLATE_NOOP("QObject", "Empty Part\nCreate an empty part"), "qrc:/images/create_part.svg"},
    {"Modeling", "createSolid", QT_TRANSLATE_NOOP("QObject", "Create Solid"), QT_TRANSLATE_NOOP("QObject", "Solid\nCreate a solid body such as box, cone, cylinder, etc"), "qrc:/images/solid.svg"},
    {"Modeling", "createSurface", QT_TRANSLATE_NOOP("QObject", "Create Surface"), QT_TRANSLATE_NOOP("QObject", "Surface\nCreate a surface body such as circle, rectangle, polygon or surface from curve"), "qrc:/images/surface.svg"},
    {"Modeling", "createCurve", QT_TRANSLATE_NOOP("QObject", "Create Curve"), QT_TRANSLATE_NOOP("QObject", "Curve\nCreate curves such as line, circle, arc, etc"), "qrc:/images/curve.svg"},
    {"Modeling", "createAdvancedCurve", QT_TRANSLATE_NOOP("QObject", "Create Advanced Curve"), QT_TRANSLATE_NOOP("QObject", "Advanced Curve"), "qrc:/images/advcurve.svg"},
    {"Modeling", "booleanOperation", QT_TRANSLATE_NOOP("QObject", "Boolean Operation"), QT_TRANSLATE_NOOP("QObject", "Boolean Operation\nBoolean operations between two solid"), "qrc:/images/boolean_operation.svg"},
    {"Modeling", "createPoint", QT_TRANSLATE_NOOP("QObject", "Create Point"), nullptr, "qrc:/images/createpoint.svg"},
    {"Modeling", "createChamfer", QT_TRANSLATE_NOOP("QObject", "Create Chamfer"), nullptr, "qrc:/images/create_chamfer.svg"},
    {"Modeling", "createFillet", QT_TRANSLATE_NOOP("QObject", "Create Fillet"), nullptr, "qrc:/images/create_fillet.svg"},
    {"Modeling", "extractFaces", QT_TRANSLATE_NOOP("QObject", "Extract Faces"), QT_TRANSLATE_NOOP("QObject", "Extract Faces into a New Part"), "qrc:/images/extract_faces.svg"},
    {"Modeling", "createSmartComponent", QT_TRANSLATE_NOOP("QObject", "Create Smart Component"), QT_TRANSLATE_NOOP("QObject", "Smart Component\nCreate smart component. Opens the Smart Component editor"), "qrc:/images/smart.svg"},
    {"Modeling", "createMechanism", QT_TRANSLATE_NOOP("QObject", "Create Mechanism"), nullptr, "qrc:/images/create_mechanism.svg"},
    {"Modeling", "createTool", QT_TRANSLATE_NOOP("QObject", "Create Tool"), nullptr, "qrc:/images/create_tool.svg"},
    {"Modeling", "measure", QT_TRANSLATE_NOOP("QObject", "Measure"), QT_TRANSLATE_NOOP("QObject", "Measurement\nCalculates various measurements of objects"), "qrc:/images/measure.svg"},
    {"Simulation", "startSimulation", QT_TRANSLATE_NOOP("QObject", "Start simulation"), nullptr, "qrc:/images/start_simulation.svg"},
    {"Simulation", "resumeSimulation", QT_TRANSLATE_NOOP("QObject", "Resume simulation"), nullptr, "qrc:/images/resume_simulation.svg"},
    {"Simulation", "pauseSimulation", QT_TRANSLATE_NOOP("QObject", "Pause simulation"), nullptr, "qrc:/images/pause_simulation.svg"},
    {"Simulation", "stepSimulation", QT_TRANSLATE_NOOP("QObject", "Step simulation"), nullptr, "qrc:/images/step_simulation.svg"},
    {"Simulation", "stopSimulation", QT_TRANSLATE_NOOP("QObject", "Stop simulation"), nullptr, "qrc:/images/stop_simulation.svg"},
    {"Simulation", "restoreStationState", QT_TRANSLATE_NOOP("QObject", "Restore state"), QT_TRANSLATE_NOOP("QObject", "Restore the station state"), "qrc:/images/restore_simulation.svg"},
    {"Simulation", "saveCurrentState", QT_TRANSLATE_NOOP("QObject", "Save state"), QT_TRANSLATE_NOOP("QObject", "Save the current state"), "qrc:/images/save_current_state.svg"},
    {"Simulation", "loadState", QT_TRANSLATE_NOOP("QObject", "Load state"), nullptr, "qrc:/images/load_state.svg"},
    {"Simulation", "setSimulation", QT_TRANSLATE_NOOP("QObject", "Simulation setup"), nullptr, "qrc:/images/simulation_setting.svg"},
    {"Simulation", "editStationLogic", QT_TRANSLATE_NOOP("QObject", "Station logic"), nullptr, "qrc:/images/station_logic.svg"},
    {"Simulation", "ioSimulator", QT_TRANSLATE_NOOP("QObject", "I/O simulation"), QT_TRANSLATE_NOOP("QObject", "View and set I/O signals of various components"), "qrc:/images/io_simulator.svg"},
    {"Simulation", "signalAnalyzer", QT_TRANSLATE_NOOP("QObject", "Signal analyzer"), QT_TRANSLATE_NOOP("QObject", "Display and analyze signal data during simulation"), "qrc:/images/signal_analyzer.svg"},
    {"Simulation", "signalSetup", QT_TRANSLATE_NOOP("QObject", "Signal setup"), QT_TRANSLATE_NOOP("QObject", "Configure the signals to be saved during next simulation"), "qrc:/images/signal_setup.svg"},
    {"Simulation", "signalHistory", QT_TRANSLATE_NOOP("QObject", "Signal history"), QT_TRANSLATE_NOOP("QObject", "Organize saved signal data for further analysis"), "qrc:/images/signal_analyzer.svg"},
    {"Simulation", "tcpTrace", QT_TRANSLATE_NOOP("QObject", "Tcp trace"), QT_TRANSLATE_NOOP("QObject", "TcpTrace"), "qrc:/images/tcp_trace.svg"},
};

// Passes an empty list as the default, so that newUserToolGroup can append the first name before
// the key has ever been written.
QStringList readList(const QString& key)
{
    return ReadSettingWithDefault(key, QStringList());
}

} // namespace

// Creates the object on the first call and leaves an existing one alone. Translators have to be
// installed before this runs, because the titles are translated in the constructor and not again
// later.
void ToolGroupDesc::Init()
{
    // The result of new is not stored here because the constructor puts the pointer into Instance
    // itself.
    if (!Instance)
        new ToolGroupDesc;
}

// Does not create the object: callers get null until Init has run.
ToolGroupDesc* ToolGroupDesc::Get()
{
    return Instance;
}

// Builds tools in table order, so the index of a row in kTable is also the row number that
// getToolDesc and addAction take. No group exists yet afterwards; initToolGroup and
// newUserToolGroup make them.
ToolGroupDesc::ToolGroupDesc()
{
    Instance = this;
    QCoreApplication* application = QCoreApplication::instance();
    // The engine is found through a dynamic property of the application, which must be set before
    // Init. Without an application, the property or an object of the right type, the cast below
    // gives null and the name is not registered in QML.
    QObject* held = application ? application->property("qmlengine").value<QObject*>() : nullptr;
    // A context property is not owned by the engine, so this object stays the responsibility of
    // the C++ side.
    if (auto* engine = qobject_cast<QQmlEngine*>(held))
        engine->rootContext()->setContextProperty(QStringLiteral("toolGroupDesc"), this);
    // The vector gets its final size here. Adding to it after models have been filled could move
    // the elements and leave the models' pointers dangling.
    tools.reserve(std::size(kTable));
    for (const Row& row : kTable) {
        const QString title = QObject::tr(row.title);
        // A null tip falls back to the translated title: createFrame shows "Create Frame" as both,
        // while createWobjdata has the title "Create Wobjdata" and the tooltip "Create
        // Workobject". Action, icon and group are identifiers and bypass translation.
        tools.push_back({title, QString::fromLatin1(row.action), row.tip ? QObject::tr(row.tip) : title,
                         QString::fromLatin1(row.icon), QString::fromLatin1(row.group)});
    }
}

// Deletes the models explicitly, since replaceModel told QML not to own them.
ToolGroupDesc::~ToolGroupDesc()
{
    qDeleteAll(groups);
    // The constructor overwrites Instance unconditionally, so an older object must not clear a
    // pointer that already names a newer one.
    if (Instance == this)
        Instance = nullptr;
}

// For "Home" this gives "Application/ToolGroupDesc/Home". Callers that write or remove the key
// check the id with IsValidGroupId first.
QString ToolGroupDesc::GroupKey(const QString& group)
{
    return kGroupKeyPrefix + group;
}

// The id becomes the last part of a settings key, where a slash would add a level: "A/B" would
// land beneath the key of group "A". An empty id would leave just the prefix that the groups
// share.
bool ToolGroupDesc::IsValidGroupId(const QString& group)
{
    return !group.isEmpty() && !group.contains(QLatin1Char('/')) && !group.contains(QLatin1Char('\\'));
}

// Makes the model of one group, replacing an earlier one with the same id. An invalid id is
// ignored, so getToolGroupDescModel can still return null afterwards.
void ToolGroupDesc::initToolGroup(const QString& group, const QString& display, bool userDefined)
{
    if (!IsValidGroupId(group))
        return;
    // The presence of the key decides, not its content: a group saved with an empty list comes
    // back empty instead of getting the built-in tools again.
    if (VantrelSettings().contains(GroupKey(group)))
        loadToolGroupDescFromSettings(group, display, userDefined);
    else
        buildDefaultToolGroupDesc(group, display, userDefined);
}

// Null for an unknown id. The pointer is valid only until the group is replaced or deleted, so
// fetch it again after initToolGroup, newUserToolGroup or deleteUserToolGroup.
ToolGroupDescModel* ToolGroupDesc::getToolGroupDescModel(const QString& group) const
{
    return groups.value(group);
}

bool ToolGroupDesc::hasToolGroup(const QString& group) const
{
    return groups.contains(group);
}

// Ids in the iteration order of the container, which need not be the order in which the groups
// were made.
std::vector<QString> ToolGroupDesc::getToolDescGroups() const
{
    return {groups.keyBegin(), groups.keyEnd()};
}

// Walks the same container as getToolDescGroups, so title i belongs to id i as long as no group is
// added or removed between the two calls.
QList<QString> ToolGroupDesc::getToolGroupDisplayList() const
{
    QList<QString> titles;
    for (const ToolGroupDescModel* model : groups)
        titles.append(model->getDisplay());
    return titles;
}

// An unknown id gives a null string instead of an error.
QString ToolGroupDesc::getToolGroupDisplay(const QString& group) const
{
    const ToolGroupDescModel* model = groups.value(group);
    return model ? model->getDisplay() : QString();
}

// Records the name in the settings and gives the group an empty model at once. The name serves as
// both id and title, and therefore has to pass the id check.
void ToolGroupDesc::newUserToolGroup(const QString& name)
{
    if (!IsValidGroupId(name))
        return;
    QStringList names = readList(kUserGroupsKey);
    names.append(name);
    // The whole list is written back each time: with "A" stored, adding "B" saves "A", "B".
    VantrelSettings().setValue(kUserGroupsKey, QVariant(names));
    replaceModel(name, name, true);
}

// Undoes newUserToolGroup in three places: the model, the list of names and the group's own saved
// tools.
void ToolGroupDesc::deleteUserToolGroup(const QString& name)
{
    // Removing the key of an invalid name would take other groups' lists along.
    if (!IsValidGroupId(name))
        return;
    // For an id without a model take gives null and the delete does nothing; the settings are
    // still cleaned up below.
    delete groups.take(name);
    QStringList names = readList(kUserGroupsKey);
    // Deleting "A" from "A", "B" stores "B"; deleting the last name removes the key instead of
    // storing an empty list.
    names.removeOne(name);
    if (names.isEmpty())
        VantrelSettings().remove(kUserGroupsKey);
    else
        VantrelSettings().setValue(kUserGroupsKey, QVariant(names));
    // The saved tools have to go too, or a later initToolGroup with this name would find the key
    // and bring the old contents back.
    VantrelSettings settings;
    if (settings.contains(GroupKey(name)))
        settings.remove(GroupKey(name));
}

int ToolGroupDesc::getActionCount() const
{
    return static_cast<int>(tools.size());
}

// Here row counts through the whole tool table, not through one group. Out of range, such as -1,
// it returns a record with empty strings.
const ToolDesc& ToolGroupDesc::getToolDesc(int row) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const ToolDesc none;
    return row >= 0 && row < getActionCount() ? tools[static_cast<std::size_t>(row)] : none;
}

// Here row is an index into the whole table, so a tool can be added to a group other than its
// built-in one. An unknown group or a row out of range changes nothing.
void ToolGroupDesc::addAction(const QString& group, int row)
{
    ToolGroupDescModel* model = groups.value(group);
    if (model && row >= 0 && row < getActionCount())
        model->addToolDesc(&tools[static_cast<std::size_t>(row)]);
}

// Unlike in addAction, row is not an index into tools: it goes unchanged to the group's model,
// which interprets it. An unknown group is ignored.
void ToolGroupDesc::removeAction(const QString& group, int row)
{
    if (ToolGroupDescModel* model = groups.value(group))
        model->removeToolDesc(row);
}

void ToolGroupDesc::moveUpCommand(const QString& group, int row)
{
    if (ToolGroupDescModel* model = groups.value(group))
        model->moveUpToolDesc(row);
}

void ToolGroupDesc::moveDownCommand(const QString& group, int row)
{
    if (ToolGroupDescModel* model = groups.value(group))
        model->moveDownToolDesc(row);
}

// Collects pointers into tools, in table order: "Controller" gives the single tool saveFile. A
// group id that no row names gives an empty list.
QList<ToolDesc*> ToolGroupDesc::builtInTools(const QString& group)
{
    QList<ToolDesc*> rows;
    for (ToolDesc& tool : tools)
        if (tool.group == group)
            rows.append(&tool);
    return rows;
}

// Every group model is created here, so that ownership and registration are the same for default,
// saved and user groups. The new model starts without tools, and the caller fills it.
ToolGroupDescModel* ToolGroupDesc::replaceModel(const QString& group, const QString& display, bool userDefined)
{
    // Pointers to the previous model of this id are dead from here on; for a new id this deletes
    // null.
    delete groups.take(group);
    auto* model = new ToolGroupDescModel(group, display, userDefined);
    // QML gets the model from an invokable: it must not take it over.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    groups.insert(group, model);
    return model;
}

// Used when no list is saved for the group. A user group whose name matches no table group
// therefore starts empty.
void ToolGroupDesc::buildDefaultToolGroupDesc(const QString& group, const QString& display, bool userDefined)
{
    ToolGroupDescModel* model = replaceModel(group, display, userDefined);
    for (ToolDesc* tool : builtInTools(group))
        model->appendLoaded(tool);
}

// Restores a group in its saved order and from the whole table, regardless of each tool's built-in
// group. A saved list of viewTop, viewAll shows View Top first, although the table has View All
// earlier.
void ToolGroupDesc::loadToolGroupDescFromSettings(const QString& group, const QString& display, bool userDefined)
{
    const QStringList actions = readList(GroupKey(group));
    ToolGroupDescModel* model = replaceModel(group, display, userDefined);
    // Names no row has (a tool since dropped) are skipped.
    for (const QString& action : actions)
        for (ToolDesc& tool : tools)
            if (tool.action == action)
                model->appendLoaded(&tool);
}

} // namespace vtl::gui

#include "moc_ToolGroupDesc.cpp"
