/*
 * Makes the model classes known to QML under one module, in one function that has to run before a
 * QML document importing the module is loaded. Types are registered in three ways: by name and
 * creatable, by name but not creatable, and without a name. The way chosen decides whether a
 * document can make an instance itself or only use one that C++ code hands to it.
 */
#include "plugins/process/model/RegisterModels.h"

#include "plugins/process/model/AddApproachRetractInstModel.h"
#include "plugins/process/model/AdditiveMfgModels.h"
#include "plugins/process/model/LayeredAdditiveMfgModel.h"
#include "plugins/process/model/AddEntryAndExitPaneModel.h"
#include "plugins/process/model/CreateArcSeamMfgModel.h"
#include "plugins/process/model/ContinuousSurfaceIsoCurveMfgModel.h"
#include "plugins/process/model/CreateCurveMfgModel.h"
#include "plugins/process/model/ContourOffsetMfgModel.h"
#include "plugins/process/model/CreateOperationModels.h"
#include "plugins/process/model/CreateCurveOffsetMfgModel.h"
#include "plugins/process/model/CreateRadialCoverageMfgModel.h"
#include "plugins/process/model/GuideSurfaceMfgModel.h"
#include "plugins/process/model/FeatureOperationModel.h"
#include "plugins/process/model/InterpolationModels.h"
#include "plugins/process/model/EdgeMfgPathModel.h"
#include "plugins/process/model/EditOperationParentModel.h"
#include "plugins/process/model/FaceContouringMfgModel.h"
#include "plugins/process/model/MfgModel.h"
#include "plugins/process/model/MultipleFacesSectionCurveMfgModel.h"
#include "plugins/process/model/OperationBarModel.h"
#include "plugins/process/model/OperationCommonSettingsModel.h"
#include "plugins/process/model/OperationPaneModel.h"
#include "plugins/process/model/OperationPanePresetModel.h"
#include "plugins/process/model/OperationPropertyModel.h"
#include "plugins/process/model/ProcessMenuBarModel.h"
#include "plugins/process/model/PathGenerationModel.h"
#include "plugins/process/model/PathListModel.h"
#include "plugins/process/model/PathColumnModels.h"
#include "plugins/process/model/PathEditorModel.h"
#include "plugins/process/model/PathTableModel.h"
#include "plugins/process/model/SeekBarModel.h"
#include "plugins/process/model/SingleSurfaceIsoCurveMfgModel.h"

#include <QQmlEngine>

namespace plugin::process {

// The registrations are global to the process, not tied to one QML engine, and no call here uses
// the result of another. A new model needs its header above as well as a line here, because the
// templates require the complete class.
void RegisterOperationModels()
{
    // Documents import the module by this string, so changing it breaks their import statements.
    // Sharing one constant keeps all the types in the same module.
    constexpr const char* Uri = "plugin.process";
    // The two numbers are the major and minor version from which the name is available, here 1.0.
    // The last string is the name QML documents use; it is independent of the C++ class name, so
    // renaming a class must leave the string as it is. A type registered this way needs a public
    // default constructor, since the engine creates the objects.
    qmlRegisterType<PathColumn>(Uri, 1, 0, "PathColumn");
    qmlRegisterType<PathEditorModel>(Uri, 1, 0, "PathEditorModel");
    qmlRegisterType<ContinuousSurfaceIsoCurveMfgModel>(Uri, 1, 0, "ContinuousSurfaceIsoCurveMfgModel");
    qmlRegisterType<SingleSurfaceIsoCurveMfgModel>(Uri, 1, 0, "SingleSurfaceIsoCurveMfgModel");
    qmlRegisterType<CreateRadialCoverageMfgModel>(Uri, 1, 0, "CreateRadialCoverageMfgModel");
    qmlRegisterType<CreateCompoundOperationModel>(Uri, 1, 0, "CreateCompoundOperationModel");
    qmlRegisterType<CreateCurveMfgModel>(Uri, 1, 0, "CreateCurveMfgModel");
    qmlRegisterType<EdgeMfgPathModel>(Uri, 1, 0, "EdgeMfgPathModel");
    qmlRegisterType<EditOperationParentModel>(Uri, 1, 0, "EditOperationParentModel");
    qmlRegisterType<GenericOperationModel>(Uri, 1, 0, "GenericOperationModel");
    qmlRegisterType<InterpolateExternalAxisModel>(Uri, 1, 0, "InterpolateExternalAxisModel");
    qmlRegisterType<InterpolateTargetOrientationModel>(Uri, 1, 0, "InterpolateTargetOrientationModel");
    qmlRegisterType<OperationPropertyModel>(Uri, 1, 0, "OperationPropertyModel");
    // Each instance a document creates also registers the slot for "vtl.editOperation" in its
    // constructor, so creating one does more than supply menu rows.
    qmlRegisterType<ProcessMenuBarModel>(Uri, 1, 0, "ProcessMenuBarModel");
    qmlRegisterType<PathGenerationModel>(Uri, 1, 0, "PathGenerationModel");
    qmlRegisterType<CreateArcSeamMfgModel>(Uri, 1, 0, "CreateArcSeamMfgModel");
    qmlRegisterType<CreateCurveOffsetMfgModel>(Uri, 1, 0, "CreateCurveOffsetMfgModel");
    // The path editor model owns the one seek bar; QML names the type but
    // never makes a second one.
    qmlRegisterUncreatableType<SeekBarModel>(Uri, 1, 0, "SeekBarModel",
                                             QStringLiteral("the seek bar belongs to the path editor model"));
    // From here on the types are creatable by documents again.
    qmlRegisterType<AddApproachRetractInstModel>(Uri, 1, 0, "AddApproachRetractInstModel");
    qmlRegisterType<GuideSurfaceMfgModel>(Uri, 1, 0, "GuideSurfaceMfgModel");
    qmlRegisterType<MultipleFacesSectionCurveMfgModel>(Uri, 1, 0, "MultipleFacesSectionCurveMfgModel");
    qmlRegisterType<ContourOffsetMfgModel>(Uri, 1, 0, "ContourOffsetMfgModel");
    qmlRegisterType<LayeredAdditiveMfgModel>(Uri, 1, 0, "LayeredAdditiveMfgModel");
    qmlRegisterType<AdditiveShellMfgModel>(Uri, 1, 0, "AdditiveShellMfgModel");
    qmlRegisterType<AdditiveThinWallMfgModel>(Uri, 1, 0, "AdditiveThinWallMfgModel");
    qmlRegisterType<FaceContouringMfgModel>(Uri, 1, 0, "FaceContouringMfgModel");
    qmlRegisterType<PathListModel>(Uri, 1, 0, "PathListModel");
    qmlRegisterType<OperationPaneModel>(Uri, 1, 0, "OperationPaneModel");
    qmlRegisterType<OperationPanePresetModel>(Uri, 1, 0, "OperationPanePresetModel");
    qmlRegisterType<OperationCommonSettingsModel>(Uri, 1, 0, "OperationCommonSettingsModel");
    qmlRegisterType<AddEntryAndExitPaneModel>(Uri, 1, 0, "AddEntryAndExitPaneModel");
    qmlRegisterType<CustomizePEColumnsModel>(Uri, 1, 0, "CustomizePEColumnsModel");
    qmlRegisterType<FeatureOperationModel>(Uri, 1, 0, "FeatureOperationModel");

    // Reached only through properties of the types above: known to QML
    // without a name of their own.
    qmlRegisterAnonymousType<MfgModel>(Uri, 1);
    // An anonymous registration takes only the major version, as there is no name to introduce at
    // a minor one.
    qmlRegisterAnonymousType<AdditiveMfgModelBase>(Uri, 1);
    qmlRegisterAnonymousType<OperationBarModel>(Uri, 1);
    // Its constructor could be called without arguments, so leaving out the name is what keeps
    // documents from creating a table of their own.
    qmlRegisterAnonymousType<PathTableModel>(Uri, 1);
    // This class could not be registered as creatable, because its constructor requires the table
    // model it belongs to. Documents get it from the table's selectionModel property.
    qmlRegisterAnonymousType<PathTableSelectionModel>(Uri, 1);
    // This type and the next are the types of the table's availableColumnsModel and
    // shownColumnsModel properties. Registering them lets QML resolve the types of those
    // properties.
    qmlRegisterAnonymousType<AvailableColumnsModel>(Uri, 1);
    qmlRegisterAnonymousType<ShownColumnsModel>(Uri, 1);
}

} // namespace plugin::process
