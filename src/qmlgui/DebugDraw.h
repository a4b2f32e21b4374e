#pragma once

#include <vector>

class TopoDS_Face;

// Debugging aids for geometry code: show faces in the 3D view at once.
namespace debug {

// Replaces the preview faces shown so far by `face`, drawn below the visual
// `visualId`, and lets the frame render before returning. GUI thread.
void DrawFace(const TopoDS_Face& face, unsigned int visualId);
// The same for several faces at once.
void DrawFaces(std::vector<TopoDS_Face> faces, unsigned int visualId);

} // namespace debug
