/*
 * Floods the mesh face by face: an outer scan finds the next unvisited face, and a breadth-first
 * walk over shared edges gathers everything connected to it. A temporary face property records
 * what has been reached and is removed before returning.
 */
#include "OpenMeshUtils/ConnectedComponents.h"

#include <deque>

namespace OpenMeshUtils {

std::vector<std::vector<OpenMesh::FaceHandle>> GetConnectedComponents(TriMesh& mesh)
{
    OpenMesh::FPropHandleT<bool> visited;
    mesh.add_property(visited, "visited_prop");
    for (auto f : mesh.faces())
        mesh.property(visited, f) = false;

    std::vector<std::vector<OpenMesh::FaceHandle>> components;
    std::deque<OpenMesh::FaceHandle> queue;
    for (auto seed : mesh.faces()) {
        if (mesh.property(visited, seed))
            continue;
        auto& component = components.emplace_back();
        mesh.property(visited, seed) = true;
        queue.push_back(seed);
        while (!queue.empty()) {
            const auto f = queue.front();
            queue.pop_front();
            component.push_back(f);
            for (auto g : mesh.ff_range(f))
                if (!mesh.property(visited, g) && !mesh.status(g).deleted()) {
                    // Marked when queued, not when taken out, so a face next to two queued faces
                    // enters the list once.
                    mesh.property(visited, g) = true;
                    queue.push_back(g);
                }
        }
    }
    mesh.remove_property(visited);
    return components;
}

} // namespace OpenMeshUtils
