#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"

#include <vector>

namespace OpenMeshUtils {

// The edge-connected components of the live faces: components in order of
// their lowest face index, faces breadth-first from that face. Faces that
// share only a vertex belong to different components.
std::vector<std::vector<OpenMesh::FaceHandle>> GetConnectedComponents(TriMesh& mesh);

} // namespace OpenMeshUtils
