/*
 * Turns body descriptions and mesh assets into the MJCF text that MuJoCo compiles. WriteModel
 * walks the objects in order of visual id; a Writer gathers bodies and mesh assets in two separate
 * strings, because a mesh is discovered only while the bodies are walked but is written ahead of
 * them. The number in a mesh's generated name is its place in meshOrder, which lets the caller
 * trace MuJoCo's meshes back to their names. WriteMeshText must have filled an asset's texts
 * before a usable mesh is written.
 */
#include "collision/backend/mujoco/ModelText.h"

#include <algorithm>
#include <charconv>

namespace vtl::collision {

namespace {

// to_chars writes the shortest text that reads back as the same value, whatever the locale; 32
// characters hold any double.
void appendNumber(std::string& out, double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// Kept apart from the double version, because a float 0.1 stays "0.1" here but would become
// "0.10000000149011612" once widened.
void appendNumber(std::string& out, float value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// MuJoCo reads contact masks as int: bit 31 is written as a negative number.
void mask(std::string& out, std::uint32_t value)
{
    // The top bit alone, 0x80000000, becomes "-2147483648".
    out += std::to_string(static_cast<std::int32_t>(value));
}

// State of one WriteModel call; the mesh numbers and counts run across all objects.
struct Writer {
    const std::unordered_map<std::string, MeshAsset>& meshes;
    std::unordered_map<std::string, std::size_t> meshIndex;
    std::vector<std::string>& meshOrder;
    std::string assets;
    std::string bodies;
    std::size_t bodyCount = 0;
    // Counts the geoms really written, which sizes the contact list.
    std::size_t geomCount = 0;

    // Only an object's root gets a joint. The bodies below have none, so MuJoCo keeps them fixed
    // to their parent and they follow the root.
    void body(const BodyDescription& description, const ContactFilter& filter, const std::string* joint,
              int depth)
    {
        const std::string indent(std::size_t(depth) * 2, ' ');
        bodies += indent + "<body name=\"b" + std::to_string(bodyCount++) + "\"";
        // The root's pose is left out because it comes from the free joint's position at each
        // check.
        if (!joint) {
            const auto& p = description.pose;
            bodies += " pos=\"";
            appendNumber(bodies, p.pos.x * 0.001);
            bodies += ' ';
            appendNumber(bodies, p.pos.y * 0.001);
            bodies += ' ';
            appendNumber(bodies, p.pos.z * 0.001);
            bodies += "\" quat=\"";
            appendNumber(bodies, p.orient.q1);
            bodies += ' ';
            appendNumber(bodies, p.orient.q2);
            bodies += ' ';
            appendNumber(bodies, p.orient.q3);
            bodies += ' ';
            appendNumber(bodies, p.orient.q4);
            bodies += '"';
        }
        bodies += ">\n";
        if (joint) {
            // Inertia is given, not taken from the meshes: the model is only
            // ever posed, never simulated.
            bodies += indent + "  <freejoint name=\"" + *joint + "\"/>\n";
            bodies += indent + "  <inertial pos=\"0 0 0\" mass=\"1\" diaginertia=\"1 1 1\"/>\n";
        }
        if (!description.mesh.empty())
            geom(description.mesh, filter, indent + "  ");
        for (const auto& child : description.children)
            body(child, filter, nullptr, depth + 1);
        bodies += indent + "</body>\n";
    }

    // An unknown or unusable mesh leaves its body without a geom, but the body stays, so the
    // object keeps its joint.
    void geom(const std::string& meshName, const ContactFilter& filter, const std::string& indent)
    {
        const auto asset = meshes.find(meshName);
        if (asset == meshes.end() || !asset->second.usable)
            return;
        // The first geom over a mesh gives it the next number and writes the asset; later ones
        // reuse both. With two meshes known, a new one becomes "m2".
        auto [at, added] = meshIndex.try_emplace(meshName, meshOrder.size());
        if (added) {
            meshOrder.push_back(meshName);
            writeAsset(at->second, asset->second);
        }
        bodies += indent + "<geom type=\"mesh\" mesh=\"m" + std::to_string(at->second) + "\" contype=\"";
        mask(bodies, filter.contype);
        bodies += "\" conaffinity=\"";
        mask(bodies, filter.conaffinity);
        bodies += "\"/>\n";
        ++geomCount;
    }

    void writeAsset(std::size_t index, const MeshAsset& mesh)
    {
        // The vertex text is in millimetres; the scale brings it to metres, the unit of the body
        // poses.
        assets += "    <mesh name=\"m" + std::to_string(index) + "\" scale=\"0.001 0.001 0.001\" vertex=\"";
        assets += mesh.vertexText;
        assets += "\" face=\"";
        assets += mesh.faceText;
        assets += "\"/>\n";
    }
};

} // namespace

// Clears first, so a second call replaces the texts. The reserved sizes are estimates and set no
// limit.
void WriteMeshText(MeshAsset& mesh)
{
    mesh.vertexText.clear();
    mesh.vertexText.reserve(mesh.vertices.size() * 10);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (i)
            mesh.vertexText += ' ';
        appendNumber(mesh.vertexText, mesh.vertices[i]);
    }
    mesh.faceText.clear();
    mesh.faceText.reserve(mesh.faces.size() * 5);
    // A 32-bit index has at most 10 digits.
    char buffer[16];
    for (std::size_t i = 0; i < mesh.faces.size(); ++i) {
        if (i)
            mesh.faceText += ' ';
        mesh.faceText.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, mesh.faces[i]).ptr);
    }
}

int ContactCapacity(std::size_t geoms)
{
    // Hull against hull gives one contact per geom pair; the list holds every
    // pair of a small model and 64 contacts per geom of a large one.
    const std::size_t pairs = geoms * (geoms > 0 ? geoms - 1 : 0) / 2;
    // 10 geoms have 45 pairs and get the minimum of 100; 100 geoms get all 4950 pairs; 200 geoms
    // have 19900 pairs and are held to 12800.
    return int(std::max<std::size_t>(100, std::min(pairs, geoms * 64)));
}

std::string WriteModel(const std::map<std::uint32_t, BodyDescription>& objects,
                       const std::unordered_map<std::string, MeshAsset>& meshes,
                       const std::unordered_map<std::uint32_t, ContactFilter>& filters,
                       std::vector<std::string>& meshOrder)
{
    // compile calls this again after a refused mesh, and the numbers must start from zero each
    // time.
    meshOrder.clear();
    Writer writer{meshes, {}, meshOrder, {}, {}, 0, 0};
    for (const auto& [visualId, description] : objects) {
        const auto filter = filters.find(visualId);
        const std::string joint = "jnt_" + std::to_string(visualId);
        // An object without a filter gets masks of 0 and collides with nothing, but it is in the
        // model and can be switched on later without a compile.
        writer.body(description, filter == filters.end() ? ContactFilter{} : filter->second, &joint, 2);
    }

    std::size_t size = writer.assets.size() + writer.bodies.size() + 1024;
    std::string text;
    text.reserve(size);
    text += "<mujoco model=\"collision\">\n"
                       "  <compiler angle=\"radian\" inertiafromgeom=\"false\"/>\n"
                       // Only posing and contacts: everything else of the
                       // dynamics is switched off by name.
                       "  <option>\n"
                       "    <flag equality=\"disable\" frictionloss=\"disable\" limit=\"disable\""
                       " passive=\"disable\" gravity=\"disable\" clampctrl=\"disable\" warmstart=\"disable\""
                       " actuation=\"disable\" refsafe=\"disable\" sensor=\"disable\"/>\n"
                       "  </option>\n";
    // Can be written only now, after the walk has counted the geoms.
    text += "  <size nconmax=\"" + std::to_string(ContactCapacity(writer.geomCount)) + "\" njmax=\"100\"/>\n";
    if (!writer.assets.empty())
        text += "  <asset>\n" + writer.assets + "  </asset>\n";
    text += "  <worldbody>\n" + writer.bodies + "  </worldbody>\n</mujoco>\n";
    return text;
}

} // namespace vtl::collision
