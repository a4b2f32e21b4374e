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

void RegisterOperationModels()
{
    constexpr const char* Uri = "plugin.process";
    qmlRegisterAnonymousType<MfgModel>(Uri, 1);
    qmlRegisterType<PathGenerationModel>(Uri, 1, 0, "PathGenerationModel");
    qmlRegisterType<CreateCurveMfgModel>(Uri, 1, 0, "CreateCurveMfgModel");
    qmlRegisterType<CreateArcSeamMfgModel>(Uri, 1, 0, "CreateArcSeamMfgModel");
    qmlRegisterType<SingleSurfaceIsoCurveMfgModel>(Uri, 1, 0, "SingleSurfaceIsoCurveMfgModel");
    qmlRegisterType<EdgeMfgPathModel>(Uri, 1, 0, "EdgeMfgPathModel");
    qmlRegisterType<ContourOffsetMfgModel>(Uri, 1, 0, "ContourOffsetMfgModel");
    qmlRegisterType<CreateRadialCoverageMfgModel>(Uri, 1, 0, "CreateRadialCoverageMfgModel");
    qmlRegisterType<CreateCurveOffsetMfgModel>(Uri, 1, 0, "CreateCurveOffsetMfgModel");
    qmlRegisterType<GuideSurfaceMfgModel>(Uri, 1, 0, "GuideSurfaceMfgModel");
    qmlRegisterType<FaceContouringMfgModel>(Uri, 1, 0, "FaceContouringMfgModel");
    qmlRegisterType<ContinuousSurfaceIsoCurveMfgModel>(Uri, 1, 0, "ContinuousSurfaceIsoCurveMfgModel");
    qmlRegisterType<MultipleFacesSectionCurveMfgModel>(Uri, 1, 0, "MultipleFacesSectionCurveMfgModel");
    qmlRegisterType<AddApproachRetractInstModel>(Uri, 1, 0, "AddApproachRetractInstModel");
    qmlRegisterType<AddEntryAndExitPaneModel>(Uri, 1, 0, "AddEntryAndExitPaneModel");
    qmlRegisterType<EditOperationParentModel>(Uri, 1, 0, "EditOperationParentModel");
    qmlRegisterType<OperationCommonSettingsModel>(Uri, 1, 0, "OperationCommonSettingsModel");
    qmlRegisterAnonymousType<OperationBarModel>(Uri, 1);
    qmlRegisterType<OperationPaneModel>(Uri, 1, 0, "OperationPaneModel");
    qmlRegisterType<OperationPropertyModel>(Uri, 1, 0, "OperationPropertyModel");
    qmlRegisterType<FeatureOperationModel>(Uri, 1, 0, "FeatureOperationModel");
    qmlRegisterType<GenericOperationModel>(Uri, 1, 0, "GenericOperationModel");
    qmlRegisterType<CreateCompoundOperationModel>(Uri, 1, 0, "CreateCompoundOperationModel");
    qmlRegisterType<InterpolateTargetOrientationModel>(Uri, 1, 0, "InterpolateTargetOrientationModel");
    qmlRegisterType<InterpolateExternalAxisModel>(Uri, 1, 0, "InterpolateExternalAxisModel");
    qmlRegisterType<ProcessMenuBarModel>(Uri, 1, 0, "ProcessMenuBarModel");
    qmlRegisterType<PathListModel>(Uri, 1, 0, "PathListModel");
    qmlRegisterType<PathColumn>(Uri, 1, 0, "PathColumn");
    qmlRegisterType<CustomizePEColumnsModel>(Uri, 1, 0, "CustomizePEColumnsModel");
    qmlRegisterType<PathEditorModel>(Uri, 1, 0, "PathEditorModel");
    qmlRegisterType<SeekBarModel>(Uri, 1, 0, "SeekBarModel");
    qmlRegisterAnonymousType<PathTableModel>(Uri, 1);
    qmlRegisterAnonymousType<PathTableSelectionModel>(Uri, 1);
    qmlRegisterAnonymousType<AvailableColumnsModel>(Uri, 1);
    qmlRegisterAnonymousType<ShownColumnsModel>(Uri, 1);
    qmlRegisterUncreatableType<AdditiveMfgModelBase>(Uri, 1, 0, "AdditiveMfgModelBase",
                                                     QStringLiteral("the additive base is abstract"));
    qmlRegisterType<AdditiveShellMfgModel>(Uri, 1, 0, "AdditiveShellMfgModel");
    qmlRegisterType<AdditiveThinWallMfgModel>(Uri, 1, 0, "AdditiveThinWallMfgModel");
    qmlRegisterType<LayeredAdditiveMfgModel>(Uri, 1, 0, "LayeredAdditiveMfgModel");
}

} // namespace plugin::process
