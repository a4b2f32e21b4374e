#include "qmlgui/DebugDraw.h"

#include "visual/Scene.h"

#include <QCoreApplication>

#include <TopoDS_Face.hxx>

#include <utility>

namespace debug {

namespace {

// Twice: once to post the frame, once to let it be drawn.
void letFrameRender()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

void DrawFace(const TopoDS_Face& face, unsigned int visualId)
{
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get()) {
        scene->previewFace(face, visualId);
        letFrameRender();
    }
}

void DrawFaces(std::vector<TopoDS_Face> faces, unsigned int visualId)
{
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get()) {
        scene->previewFaces(std::move(faces), visualId);
        letFrameRender();
    }
}

} // namespace debug
