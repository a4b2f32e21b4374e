#include "plugins/process/model/OperationKinds.h"

#include <QFile>
#include <QtGlobal>

#include <iterator>

namespace plugin::process {

namespace {

#define PANE_TEXT(text) QT_TRANSLATE_NOOP("plugin::process::OperationPaneModel", text)

constexpr OperationKind Kinds[] = {
    {1, PANE_TEXT("Create Edge Operation"), PANE_TEXT("Edit Edge Operation"), "qrc:/process/EdgeMfgPathPane.qml",
     PANE_TEXT("Edge")},
    {2, PANE_TEXT("Create Curve Operation"), PANE_TEXT("Edit Curve Operation"), "qrc:/process/CreateCurveMfgPane.qml",
     PANE_TEXT("Curve")},
    {3, PANE_TEXT("Create Single Face Isocurve Operation"), PANE_TEXT("Edit Single Face Isocurve Operation"),
     "qrc:/process/SingleSurfaceIsoCurveMfgPane.qml", PANE_TEXT("Single Face Isocurve")},
    {4, PANE_TEXT("Create Multiple Faces Isocurve Operation"), PANE_TEXT("Edit Multiple Faces Isocurve Operation"),
     "qrc:/process/ContinuousSurfaceIsoCurveMfgPane.qml", PANE_TEXT("Multiple Faces Isocurve")},
    {5, PANE_TEXT("Create Radial Curve Operation"), PANE_TEXT("Edit Radial Curve Operation"),
     "qrc:/process/CreateRadialCoverageMfgPane.qml", PANE_TEXT("Radial Curve")},
    {6, PANE_TEXT("Create Sectioning Curves Operation"), PANE_TEXT("Edit Sectioning Curves Operation"),
     "qrc:/process/MultipleFacesSectionCurveMfgPane.qml", PANE_TEXT("Sectioning Curves")},
    {7, PANE_TEXT("Create Curve Offset Operation"), PANE_TEXT("Edit Curve Offset Operation"),
     "qrc:/process/CreateCurveOffsetMfg.qml", PANE_TEXT("Curve Offset")},
    {8, PANE_TEXT("Create Face Contouring Operation"), PANE_TEXT("Edit Face Contouring Operation"),
     "qrc:/process/FaceContouringMfg.qml", PANE_TEXT("Face Contouring")},
    {9, PANE_TEXT("Create Contour Offset Operation"), PANE_TEXT("Edit Contour Offset Operation"),
     "qrc:/process/ContourOffsetMfgPane.qml", PANE_TEXT("Contour Offset")},
    {10, PANE_TEXT("Create Layered Additive Manufacture Operation"),
     PANE_TEXT("Edit Layered Additive Manufacture Operation"), "qrc:/process/LayeredAdditiveManufacture.qml",
     PANE_TEXT("Layered Additive Manufacture")},
    {11, PANE_TEXT("Create Additive shell Manufacture Operation"), PANE_TEXT("Edit Additive shell Manufacture Operation"),
     "qrc:/process/AdditiveShellMfg.qml", PANE_TEXT("Additive Shell Manufacture")},
    {12, PANE_TEXT("Create Additive Thin Wall Manufacture Operation"),
     PANE_TEXT("Edit Additive Thin Wall Manufacture Operation"), "qrc:/process/AdditiveThinWallMfg.qml",
     PANE_TEXT("Additive Thin Wall Manufacture")},
};

#undef PANE_TEXT

}  // namespace

const OperationKind* FindOperationKind(int kind)
{
    if (kind < 1 || kind > int(std::size(Kinds)))
        return nullptr;
    return &Kinds[kind - 1];
}

bool HasMfgPane(const OperationKind& kind)
{
    // "qrc:/x" is the resource ":/x".
    return QFile::exists(QString::fromLatin1(kind.mfgPane).mid(3));
}

}  // namespace plugin::process
