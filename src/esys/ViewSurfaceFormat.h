#pragma once

#include <QSurfaceFormat>

namespace vtl {

// The 3D view renders with OpenGL 3.3 core; the default compatibility
// profile draws no geometry. Header-only, so a program that links nothing of
// the workstation (the start-up benchmark's bare window) sets up the same.
inline QSurfaceFormat ViewSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

} // namespace vtl
