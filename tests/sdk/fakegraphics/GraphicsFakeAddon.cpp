#include "GraphicsFakeAddon.h"

#include <QCoreApplication>
#include <QVariant>

#include <stdexcept>

namespace sdktest {

void GraphicsFakeAddon::note(const QString& call)
{
    setProperty("calls", property("calls").toStringList() << call);
    // Kept by the application too, for the calls after this plug-in is gone.
    qApp->setProperty("graphicsFakeLog", qApp->property("graphicsFakeLog").toStringList() << call);
}

void GraphicsFakeAddon::decorateEdge(uint bodyId, const TopoDS_Edge& edge)
{
    note(QStringLiteral("decorateEdge %1 %2").arg(bodyId).arg(edge.IsNull() ? "null" : "edge"));
}

void GraphicsFakeAddon::removeDecoratedEdge(uint bodyId, const TopoDS_Edge& edge)
{
    note(QStringLiteral("removeDecoratedEdge %1 %2").arg(bodyId).arg(edge.IsNull() ? "null" : "edge"));
}

void GraphicsFakeAddon::decorateFace(uint bodyId, uint faceIndex)
{
    note(QStringLiteral("decorateFace %1 %2").arg(bodyId).arg(faceIndex));
}

void GraphicsFakeAddon::removeDecoratedFace(uint bodyId, uint faceIndex)
{
    note(QStringLiteral("removeDecoratedFace %1 %2").arg(bodyId).arg(faceIndex));
}

void GraphicsFakeAddon::setGeometrySnapMode(std::string_view mode)
{
    if (mode.empty())
        throw std::invalid_argument("Invalid geometry snap mode");
    note(QStringLiteral("snap ") + QString::fromUtf8(mode.data(), static_cast<qsizetype>(mode.size())));
}

void GraphicsFakeAddon::setGeometrySelectMode(std::string_view mode)
{
    if (mode.empty())
        throw std::invalid_argument("Invalid geometry select mode");
    note(QStringLiteral("select ") + QString::fromUtf8(mode.data(), static_cast<qsizetype>(mode.size())));
}

} // namespace sdktest

// The meta-object of the header this file already reads compiles here, not
// in a unit of its own that would read the header again.
#include "moc_GraphicsFakeAddon.cpp"
