/*
 * Builds the model library in memory: each archive maps entry names to the bytes of an SDF
 * document, its STL and colour files, a config and a preview picture. One builder per model joins
 * the mechanism's XML from strings and describes the bodies as meshes in world coordinates at the
 * zero pose. Template::part files each mesh and remembers its XML, so document() has to come after
 * the last part. Ids and sizes are fixed or computed from fixed tables, which keeps the output
 * equal from run to run. BuildLibrary collects the archives, and the row functions give the
 * matching table entries.
 */
#include "Models.h"

#include <charconv>
#include <regex>
#include <cmath>
#include <stdexcept>

namespace modellib {

namespace {

// Writes the shortest text that reads back as the same double, whatever the locale. Values below
// 1e-12 in size become a plain 0, which also removes rounding residue and a minus sign on zero.
std::string num(double value)
{
    if (std::abs(value) < 1e-12)
        value = 0;
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string vec(const Vec& v) { return num(v[0]) + " " + num(v[1]) + " " + num(v[2]); }

// The value goes in as it is, because callers nest whole elements in it. Names must therefore not
// contain characters special to XML.
std::string tag(const std::string& name, const std::string& value) { return "<" + name + ">" + value + "</" + name + ">"; }

// Position, then the quaternion with its real part first; the default is no rotation.
std::string pose(const Vec& p, const std::array<double, 4>& q = {1, 0, 0, 0})
{
    return tag("pose", vec(p) + " " + num(q[0]) + " " + num(q[1]) + " " + num(q[2]) + " " + num(q[3]));
}

Vec add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Expects "#" and six hex digits: "#E06A1B" gives 224, 106 and 27. Other characters make stoi
// throw or stop early.
std::array<int, 3> rgb(const std::string& hex)
{
    return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
            std::stoi(hex.substr(5, 2), nullptr, 16)};
}

// Builds one "<kind>.sdf" template with its bodies. Ids start at fixed
// values per template, so the documents never depend on the run.
class Template
{
public:
    // Keeps a reference, so the archive must outlive the template. Two templates that write to one
    // archive need body ids that do not overlap, as the ids name the files.
    Template(Archive& archive, unsigned mechanismId, unsigned firstBodyId)
        : archive(archive), mechanismId(mechanismId), nextBody(firstBodyId)
    {
    }

    struct Link
    {
        unsigned id;
        // In world coordinates at the zero pose, not relative to the parent link.
        Vec origin;
    };

    // A part on a link (or assembly placed at `origin`) whose geometry is
    // given in world coordinates at the zero pose.
    unsigned part(const std::string& name, unsigned parent, const Vec& origin, const Vec& offset, const Mesh& world,
                  const std::string& colour, const std::string& sharedStl = {})
    {
        // Moves the mesh from world coordinates into the part's own frame. The second metre of the
        // track spans x 1000 to 2000 and has an offset of 1000, so it is stored as 0 to 1000, just
        // like the first.
        Mesh local;
        local.append(world, {-origin[0] - offset[0], -origin[1] - offset[1], -origin[2] - offset[2]});
        const unsigned partId = nextPart++;
        const unsigned bodyId = nextBody++;
        std::string stl = sharedStl;
        // With a shared STL the body refers to that entry and its own mesh is not stored, so the
        // local geometry has to be the same. The colour file is still written for each body.
        if (stl.empty()) {
            stl = "Body_" + std::to_string(bodyId) + ".stl";
            archive.entries[stl] = StlBytes(local);
        }
        const std::string colourFile = "Body_" + std::to_string(bodyId) + ".xml";
        archive.entries[colourFile] = "<?xml version=\"1.0\"?>\n<root><bodycolor><color>" + colour +
                                      "</color></bodycolor></root>\n";
        // Lets the caller pass the entry on to the next part of the same shape.
        lastStl = stl;
        // The parent may be a link or an assembly. Entries for assemblies are collected too, but
        // document() finds no marker for them.
        linkChildren[parent] += tag("child", std::to_string(partId));
        parts += "<part id=\"" + std::to_string(partId) + "\">" + tag("name", name) +
                 tag("parent", std::to_string(parent)) + pose(offset) + "<body id=\"" + std::to_string(bodyId) +
                 "\">" + tag("name", name) + "<geometry><file_type>stl</file_type>" +
                 tag("uri", "vtlib://" + std::to_string(mechanismId) + ":" + stl) + "</geometry><visual>" +
                 tag("color_uri", "vtlib://" + std::to_string(mechanismId) + ":" + colourFile) + "</visual></body></part>";
        // Kept in world coordinates, so that the parts appear assembled in the picture.
        preview.push_back({world, rgb(colour)});
        return partId;
    }

    // Links list what hangs on them; the marker linkXml leaves is replaced
    // by those "child" elements (parts on assemblies are listed there instead).
    std::string document(std::string mechanism) const
    {
        // Works on its own copy of the mechanism text. The marker must be spelled exactly as
        // linkXml writes it.
        for (const auto& [id, children] : linkChildren) {
            const std::string marker = "<!--children:" + std::to_string(id) + "-->";
            if (const auto at = mechanism.find(marker); at != std::string::npos)
                mechanism.replace(at, marker.size(), children);
        }
        // Links that nothing hangs on still carry their marker; it is removed here.
        const std::regex leftOver("<!--children:[0-9]+-->");
        return "<?xml version=\"1.0\"?>\n<sdf version=\"1.0\"><station>" +
               std::regex_replace(mechanism, leftOver, "") + assemblies + parts + "</station></sdf>\n";
    }

    // Makes the assembly a child of the link. The assembly's own XML must name the same link as
    // its parent.
    void assemblyOn(unsigned link, unsigned assembly) { linkChildren[link] += tag("child", std::to_string(assembly)); }

    Archive& archive;
    unsigned mechanismId;
    unsigned nextBody;
    // Part ids start again at 100 in every template, so they are unique within one document only.
    unsigned nextPart = 100;
    std::string parts;
    std::string assemblies;
    std::string lastStl;
    std::map<unsigned, std::string> linkChildren;
    std::vector<ColouredMesh> preview;
};

// The origin is a world position at the zero pose. The comment left inside the link is the place
// where document() puts the children.
std::string linkXml(unsigned id, const std::string& name, const Vec& origin)
{
    return "<link id=\"" + std::to_string(id) + "\">" + tag("name", name) + pose(origin) + "<!--children:" +
           std::to_string(id) + "-->" + "</link>";
}

// `id` identifies the element, while `index` is the number that poses and dependencies refer to.
// Limits are degrees for revolute joints and millimetres for prismatic ones. The joints passed as
// not active are those that a dependency drives.
std::string jointXml(unsigned id, unsigned index, const std::string& type, unsigned parent, unsigned child,
                     const Vec& axis, double lower, double upper, const Vec& point, bool active)
{
    return "<joint id=\"" + std::to_string(id) + "\">" + tag("name", "Joint_" + std::to_string(index)) +
           tag("type", type) + tag("index", std::to_string(index)) + tag("parent", std::to_string(parent)) +
           tag("child", std::to_string(child)) + "<axis>" + tag("xyz", vec(axis)) + "<limit>" +
           tag("lower", num(lower)) + tag("upper", num(upper)) + "</limit></axis>" + pose(point) +
           tag("active", active ? "true" : "false") + tag("value", "0") + "</joint>";
}

using Values = std::vector<std::pair<unsigned, double>>;

// Each value is paired with a joint index, not a joint id. Driven joints are left out, as their
// values follow from the leading ones.
std::string posesXml(const Values& home, const std::vector<std::pair<std::string, Values>>& common)
{
    auto states = [](const Values& values) {
        std::string xml;
        for (const auto& [index, value] : values)
            xml += "<joint_state>" + tag("joint_index", std::to_string(index)) + tag("value", num(value)) +
                   "</joint_state>";
        return xml;
    };
    std::string xml = "<mechanism_poses><home_pose>" + states(home) + "</home_pose>";
    for (const auto& [name, values] : common)
        xml += "<common_pose>" + tag("name", name) + states(values) + "</common_pose>";
    return xml + "</mechanism_poses>";
}

// Leaves the element open: the caller adds links, joints and the rest, and then the closing tag of
// the same kind.
std::string headerXml(const std::string& kind, unsigned id, const std::string& name, const std::string& libraryPath)
{
    return "<" + kind + " id=\"" + std::to_string(id) + "\">" + tag("name", name) +
           tag("document_type", "SystemLibrary") + tag("uri", "library://" + libraryPath) + pose({0, 0, 0});
}

std::string modelConfig(const std::string& type, const std::string& name, const std::string& extra = {})
{
    return "<?xml version=\"1.0\"?>\n<model>" + tag("type", type) + tag("name", name) + extra +
           tag("version", "1") + "</model>\n";
}

// ---- arms ----

struct ArmSpec
{
    std::string name, family;
    bool parallel;
    // Lengths in millimetres at the zero pose: d1 is the height of joint 2 and a1 its distance in
    // front of the base axis, a2 the upper arm, a3 the rise from joint 3 to the wrist, d4 the way
    // forward to it, d6 from there to the flange. r only scales the thickness of the bodies.
    double d1, a1, a2, a3, d4, d6, r;
    // In degrees, by joint. For a parallel arm the third pair limits the elbow between upper arm
    // and forearm, which is joint 7 there.
    std::array<std::array<double, 2>, 6> limits;
    std::array<double, 2> sumLimits; // parallel arms: joint 2 + joint 3
    std::array<std::string, 7> colours;
    RobotRow row;
};

const std::vector<ArmSpec>& arms()
{
    // Built on the first call and kept, so the returned reference stays valid. For arms that are
    // not parallel, the sum limits are zeros that arm() does not read.
    static const std::vector<ArmSpec> specs{
        {"Arm6-700", "Arm6", false, 330, 50, 310, 40, 300, 72, 55,
         {{{-170, 170}, {-100, 135}, {-200, 92}, {-180, 180}, {-120, 120}, {-360, 360}}}, {0, 0},
         {"#3A3D42", "#D9DCE0", "#2F7FC1", "#2F7FC1", "#D9DCE0", "#F2B134", "#5A5F66"},
         {"Arm6-700", "Arm6", "", "0.70", "6", "28", "0.02", "Arm6-700.vtlib"}},
        {"Arm6-1400", "Arm6", false, 490, 150, 610, 110, 620, 85, 105,
         {{{-170, 170}, {-90, 150}, {-180, 95}, {-180, 180}, {-125, 125}, {-360, 360}}}, {0, 0},
         {"#3A3D42", "#E06A1B", "#E06A1B", "#F08A3C", "#D9DCE0", "#2C2E33", "#8A9099"},
         {"Arm6-1400", "Arm6", "", "1.40", "20", "190", "0.04", "Arm6-1400.vtlib"}},
        {"ArmP-2000", "ArmP", true, 650, 260, 900, 200, 1000, 200, 150,
         {{{-180, 180}, {-60, 85}, {-75, 70}, {-200, 200}, {-120, 120}, {-360, 360}}}, {-80, 80},
         {"#34373C", "#3E8E41", "#3E8E41", "#7BC67E", "#D9DCE0", "#2C2E33", "#8A9099"},
         {"ArmP-2000", "ArmP", "", "2.00", "120", "980", "0.06", "ArmP-2000.vtlib"}},
    };
    return specs;
}

// At the zero pose the upper arm stands upright and the forearm points along x. Joints and bodies
// are both placed from the same few points, so a changed length in the table moves them together.
Archive arm(const ArmSpec& s)
{
    Archive archive;
    archive.path = "robots/" + s.name + ".vtlib";
    Template t(archive, 1, 200);
    const double r = s.r;
    // For Arm6-700 the wrist height is 330 + 310 + 40 = 680, which puts the wrist centre at (350,
    // 0, 680) and the flange at (422, 0, 680).
    const double zw = s.d1 + s.a2 + s.a3;
    const Vec p2{s.a1, 0, s.d1}, p3{s.a1, 0, s.d1 + s.a2}, pw{s.a1 + s.d4, 0, zw}, flange{s.a1 + s.d4 + s.d6, 0, zw};
    const Vec origin{0, 0, 0};
    const Vec x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};

    // Link ids 10.. ; joint ids 30.. ; the forearm of a parallel arm hangs on
    // joint 7, its crank (on the turret) and rod on joints 3 and 8.
    std::vector<Template::Link> links{{10, origin}, {11, origin}, {12, p2}, {13, p3}, {14, pw}, {15, pw}, {16, pw}};
    std::string xml = headerXml("manipulator", 1, s.name, archive.path) + tag("vendor", "") +
                      tag("kinematic_configuration", s.parallel ? "RRRRRR_P" : "RRRRRR");
    for (std::size_t i = 0; i < links.size(); ++i)
        xml += linkXml(links[i].id, "Link_" + std::to_string(i), links[i].origin);
    // The crank points backward from the shoulder. For ArmP-2000 it is 315 long and ends at x =
    // 260 - 315 = -55. Crank, rod, upper arm and the forearm's rear lever form a parallelogram, so
    // the lever has to use this same length.
    const double crank = 0.35 * s.a2;
    const Vec crankEnd{s.a1 - crank, 0, s.d1};
    if (s.parallel) {
        xml += linkXml(17, "Crank", p2);
        xml += linkXml(18, "Rod", crankEnd);
    }

    // Joints 4 to 6 share the wrist centre; their axes are x, y and x. Entry i belongs to joint i
    // + 1, which connects links i and i + 1.
    const std::array<Vec, 6> points{origin, p2, p3, pw, pw, pw};
    const std::array<Vec, 6> axes{z, y, y, x, y, x};
    for (unsigned i = 0; i < 6; ++i) {
        const unsigned index = i + 1;
        // In a parallel arm joint 3 turns the crank against the turret and does not move the
        // forearm directly. It keeps id 32, the one the loop would have given it.
        if (s.parallel && index == 3) {
            xml += jointXml(32, 3, "revolute", 11, 17, y, s.sumLimits[0], s.sumLimits[1], p2, true);
            continue;
        }
        xml += jointXml(30 + i, index, "revolute", links[i].id, links[i + 1].id, axes[i], s.limits[i][0],
                        s.limits[i][1], points[i], true);
    }
    if (s.parallel) {
        // The elbow and the rod's joint close the linkage. Both are driven by the dependencies
        // below and so are not active.
        xml += jointXml(36, 7, "revolute", 12, 13, y, s.limits[2][0], s.limits[2][1], p3, false);
        xml += jointXml(37, 8, "revolute", 17, 18, y, -180, 180, crankEnd, false);
    }
    // The quaternion is a quarter turn about y, which makes the flange frame's z axis point along
    // world x, out of the arm.
    xml += "<wrist id=\"50\"><name>Wrist</name><parent>16</parent>" +
           pose(flange, {std::sqrt(0.5), 0, std::sqrt(0.5), 0}) + "</wrist>";
    const Values home{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    // Joints 7 and 8 need no values here. In "Park" a parallel arm has joint 2 at -25 and joint 3
    // at 30, so joint 7 comes to 55 and joint 8 to -55.
    xml += posesXml(home, {{"Ready", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 30}, {6, 0}}},
                           {"Park", {{1, 0}, {2, -25}, {3, 30}, {4, 0}, {5, 60}, {6, 0}}}});
    if (s.parallel) {
        // Joint 3 is the crank on the turret, counted from the turret like
        // the forearm's angle: the forearm turns by joint 3 - joint 2 against
        // the upper arm, the rod by joint 2 - joint 3 against the crank.
        xml += "<dependency id=\"60\"><use_factor>false</use_factor><joint>7</joint><lead_joint>3</lead_joint>"
               "<lead_joint>2</lead_joint><formula>a1-a2</formula></dependency>";
        // a1 and a2 stand for the lead joints in the order listed. Both dependencies list joint 3
        // first, so only the formula changes the sign.
        xml += "<dependency id=\"61\"><use_factor>false</use_factor><joint>8</joint><lead_joint>3</lead_joint>"
               "<lead_joint>2</lead_joint><formula>a2-a1</formula></dependency>";
    }
    xml += "</manipulator>";

    auto part = [&](unsigned link, const Vec& linkOrigin, const std::string& name, const Mesh& mesh,
                    const std::string& colour) { t.part(name, link, linkOrigin, {0, 0, 0}, mesh, colour); };

    Mesh base = Cylinder(origin, z, 1.5 * r, 0.35 * s.d1);
    base.append(Box({-1.9 * r, -1.9 * r, 0}, {3.8 * r, 3.8 * r, 0.25 * r}, 0.08 * r));
    part(10, origin, "Base", base, s.colours[0]);

    // The column ends 0.9 r below joint 2 and the box starts 1.2 r below it. The pieces overlap on
    // purpose, since append does not join solids and a mere touch could show as a gap.
    Mesh turret = Cylinder({0, 0, 0.35 * s.d1}, z, 1.25 * r, 0.65 * s.d1 - 0.9 * r);
    turret.append(Box({-1.1 * r, -1.1 * r, s.d1 - 1.2 * r}, {s.a1 + 2.2 * r, 2.2 * r, 1.5 * r}, 0.2 * r));
    turret.append(Cylinder({s.a1, -1.25 * r, s.d1}, y, 0.95 * r, 2.5 * r));
    part(11, origin, "Turret", turret, s.colours[1]);

    Mesh upper = Box({s.a1 - 0.65 * r, -0.75 * r, s.d1}, {1.3 * r, 1.5 * r, s.a2}, 0.25 * r);
    upper.append(Cylinder({s.a1, -0.8 * r, s.d1}, y, 0.85 * r, 1.6 * r));
    upper.append(Cylinder({s.a1, -0.8 * r, s.d1 + s.a2}, y, 0.8 * r, 1.6 * r));
    part(12, p2, "UpperArm", upper, s.colours[2]);

    Mesh fore = Cylinder({s.a1, -0.75 * r, s.d1 + s.a2}, y, 0.75 * r, 1.5 * r);
    // Reaches from just below the elbow to 0.6 r above the wrist axis, so that it encloses the
    // start of the tube.
    fore.append(Box({s.a1 - 0.6 * r, -0.65 * r, s.d1 + s.a2 - 0.5 * r}, {1.2 * r, 1.3 * r, s.a3 + 1.1 * r}, 0.2 * r));
    fore.append(Cylinder({s.a1, 0, zw}, x, 0.58 * r, s.d4 - 1.2 * r));
    // The lever behind the elbow, on which the rod acts. It has the size and the sideways place of
    // the crank, one upper arm length higher.
    if (s.parallel)
        fore.append(Box({s.a1 - crank - 0.25 * r, 0.95 * r, s.d1 + s.a2 - 0.25 * r}, {crank + 0.5 * r, 0.4 * r, 0.5 * r},
                        0.1 * r));
    part(13, p3, "Forearm", fore, s.colours[3]);

    // Starts where the forearm's tube ends, 1.2 r before the wrist centre; for Arm6-700 that is x
    // = 350 - 66 = 284.
    Mesh roll = Cylinder({s.a1 + s.d4 - 1.2 * r, 0, zw}, x, 0.5 * r, 0.45 * r);
    roll.append(Box({s.a1 + s.d4 - 0.8 * r, -0.6 * r, zw - 0.42 * r}, {0.5 * r, 1.2 * r, 0.84 * r}, 0.1 * r));
    part(14, pw, "WristRoll", roll, s.colours[4]);

    Mesh bend = Cylinder({s.a1 + s.d4, -0.45 * r, zw}, y, 0.4 * r, 0.9 * r);
    bend.append(Cylinder({s.a1 + s.d4, 0, zw}, x, 0.32 * r, s.d6 - 0.12 * r));
    part(15, pw, "WristBend", bend, s.colours[5]);

    // The disc's front face lies exactly at the flange point, and the tube of the bend ends at its
    // back.
    part(16, pw, "Flange", Cylinder({s.a1 + s.d4 + s.d6 - 0.12 * r, 0, zw}, x, 0.36 * r, 0.12 * r), s.colours[6]);

    if (s.parallel) {
        part(17, p2, "Crank", Box({s.a1 - crank - 0.25 * r, 0.95 * r, s.d1 - 0.25 * r}, {crank + 0.5 * r, 0.4 * r, 0.5 * r},
                                  0.1 * r),
             s.colours[5]);
        // Runs from the crank's end up to the lever, parallel to the upper arm. Its y range, 1.0 r
        // to 1.3 r, lies within the 0.95 r to 1.35 r of both.
        part(18, crankEnd, "Rod", Box({s.a1 - crank - 0.2 * r, 1.0 * r, s.d1}, {0.4 * r, 0.3 * r, s.a2}, 0.08 * r),
             s.colours[4]);
    }

    archive.entries["manipulator.sdf"] = t.document(xml);
    archive.entries["model.config"] = modelConfig("Manipulator", s.name, tag("family", s.family) + tag("brand", ""));
    archive.entries["preview.png"] = PreviewPng(t.preview);
    return archive;
}

// ---- tools ----

std::string toolData(const std::string& name, unsigned id, const Vec& p, const std::array<double, 4>& q, double mass,
                     const Vec& cog)
{
    // One blank-separated list whose order matters: a flag, the position, the quaternion with its
    // real part first, the mass, the centre of gravity and seven fixed numbers.
    return "<tooldata id=\"" + std::to_string(id) + "\">" + tag("name", name) +
           tag("value", "true " + vec(p) + " " + num(q[0]) + " " + num(q[1]) + " " + num(q[2]) + " " + num(q[3]) +
                            " " + num(mass) + " " + vec(cog) + " 1 0 0 0 0 0 0") +
           "</tooldata>";
}

// The fingers start with a gap of 16 between them, from y -8 to 8. Each moves outward by the
// joint's value, so "Ready" at 20 opens the gap to 56 and the limit of 40 to 96.
Archive gripper()
{
    Archive archive;
    const std::string name = "Gripper-2F";
    archive.path = "tools/" + name + ".vtlib";
    Template t(archive, 1, 200);
    const Vec o{0, 0, 0};
    std::string xml = headerXml("tool", 1, name, archive.path);
    xml += linkXml(10, "Link_0", o) + linkXml(11, "FingerA", o) + linkXml(12, "FingerB", o);
    xml += jointXml(30, 1, "prismatic", 10, 11, {0, 1, 0}, 0, 40, o, true);
    // The axis points the other way, so the same positive value opens both fingers. The dependency
    // below copies joint 1 with a factor of 1.
    xml += jointXml(31, 2, "prismatic", 10, 12, {0, -1, 0}, 0, 40, o, false);
    xml += posesXml({{1, 0}}, {{"Ready", {{1, 20}}}, {"Park", {{1, 0}}}});
    xml += "<dependency id=\"60\"><use_factor>true</use_factor><joint>2</joint><lead_joint>1</lead_joint>"
           "<factor>1</factor></dependency>";
    // The tool point lies at the finger tips, 100 + 85 = 185 above the mounting face.
    xml += toolData("tGripper", 70, {0, 0, 185}, {1, 0, 0, 0}, 2.4, {0, 0, 70});
    // A quarter turn about x makes this tool's z axis point along y, away from the middle of the
    // outer face of the block on the housing's side.
    xml += toolData("tGripperSide", 71, {0, 75, 120}, {std::sqrt(0.5), -std::sqrt(0.5), 0, 0}, 2.4, {0, 0, 70});
    xml += "</tool>";

    Mesh housing = Cylinder(o, {0, 0, 1}, 50, 18);
    housing.append(Box({-65, -45, 18}, {130, 90, 82}, 8));
    housing.append(Box({-20, 45, 100}, {40, 30, 40}, 4));
    t.part("Housing", 10, o, o, housing, "#4A4F57");
    t.part("FingerA", 11, o, o, Box({-18, 8, 100}, {36, 16, 85}, 3), "#E3B23C");
    t.part("FingerB", 12, o, o, Box({-18, -24, 100}, {36, 16, 85}, 3), "#C9544D");
    archive.entries["tool.sdf"] = t.document(xml);
    archive.entries["model.config"] = modelConfig("Tool", name);
    archive.entries["preview.png"] = PreviewPng(t.preview);
    return archive;
}

Archive torch()
{
    Archive archive;
    const std::string name = "Torch-W22";
    archive.path = "tools/" + name + ".vtlib";
    Template t(archive, 1, 200);
    const Vec o{0, 0, 0};
    const double angle = 22 * 3.141592653589793 / 180;
    // A unit vector tilted 22 degrees from z toward x. Positions along the neck are multiples of
    // it.
    const Vec neck{std::sin(angle), 0, std::cos(angle)};
    const double length = 330;
    // Comes to about (123.6, 0, 366.0): 330 along the neck from a point 60 above the mounting
    // face.
    const Vec tip = add({0, 0, 60}, {neck[0] * length, 0, neck[2] * length});
    std::string xml = headerXml("tool", 1, name, archive.path) + linkXml(10, "Link_0", o);
    // A quaternion takes half the angle. This one turns z onto the neck, so the tool's z axis runs
    // along the wire's exit direction.
    xml += toolData("tTorch", 70, tip, {std::cos(angle / 2), 0, std::sin(angle / 2), 0}, 1.6, {0, 0, 120});
    xml += "</tool>";
    Mesh mount = Cylinder(o, {0, 0, 1}, 45, 25);
    mount.append(Box({-30, -30, 25}, {60, 60, 40}, 6));
    t.part("Mount", 10, o, o, mount, "#3D4148");
    // The neck stops 40 short of the tip, and the nozzle fills that rest.
    Mesh body = Cylinder({0, 0, 60}, neck, 18, length - 40);
    t.part("Neck", 10, o, o, body, "#B87333");
    t.part("Nozzle", 10, o, o, Cylinder(sub(tip, {neck[0] * 40, 0, neck[2] * 40}), neck, 11, 40), "#D4AF37");
    archive.entries["tool.sdf"] = t.document(xml);
    archive.entries["model.config"] = modelConfig("Tool", name);
    archive.entries["preview.png"] = PreviewPng(t.preview);
    return archive;
}

// ---- track ----

std::string trackTemplate(Archive& archive, bool mirrored, unsigned firstBody, std::vector<ColouredMesh>* preview)
{
    // The mirrored document differs in the side of the cable tray, the assembly names and the body
    // ids; the joint, the frame and the other shapes are the same.
    Template t(archive, 1, firstBody);
    const std::string suffix = mirrored ? "_MIR" : "";
    const Vec o{0, 0, 0};
    const double side = mirrored ? -1 : 1;
    const double carriage = 800, top = 180;
    std::string xml = headerXml("device", 1, "Track-3m", archive.path) + linkXml(10, "Bed", o) +
                      linkXml(11, "Carriage", o);
    // The carriage starts at x = 0 and is 800 long, so 2200 of travel keep it on the 3000 bed.
    // "Ready" at 1100 is the middle.
    xml += jointXml(30, 1, "prismatic", 10, 11, {1, 0, 0}, 0, 3000 - carriage, o, true);
    xml += posesXml({{1, 0}}, {{"Ready", {{1, 1100}}}, {"Park", {{1, 0}}}});
    xml += "<device_frame id=\"50\"><name>Mounting</name><parent_link>11</parent_link><mounting>true</mounting>" +
           pose({carriage / 2, 0, top}) + "</device_frame></device>";

    std::vector<unsigned> baseParts, linkParts;
    const std::string tray = "#5B6770", rail = "#9AA3AB", ends = "#2F3338";
    // Geometry in world coordinates; the parts carry their offsets so that
    // copies shifted by whole metres tile the bed.
    Mesh trayMesh = Box({0, side > 0 ? 330.0 : -470.0, 0}, {1000, 140, 90}, 0);
    Mesh railMesh = Box({0, -300, 0}, {1000, 600, 60}, 0);
    railMesh.append(Box({0, -230, 60}, {1000, 40, 40}, 0));
    railMesh.append(Box({0, 190, 60}, {1000, 40, 40}, 0));
    // Empty on the first pass, which makes part() store a new STL; the later passes then reuse it.
    std::string trayStl, railStl;
    for (int k = 0; k < 3; ++k) {
        const Vec offset{1000.0 * k, 0, 0};
        Mesh trayWorld, railWorld;
        trayWorld.append(trayMesh, offset);
        railWorld.append(railMesh, offset);
        baseParts.push_back(t.part("CableTray_1m", 40, o, offset, trayWorld, tray, trayStl));
        trayStl = t.lastStl;
        baseParts.push_back(t.part("Track_1m", 40, o, offset, railWorld, rail, railStl));
        railStl = t.lastStl;
    }
    Mesh endMesh = Box({-150, -320, 0}, {150, 640, 130}, 10);
    baseParts.push_back(t.part("LeftEnd", 40, o, o, endMesh, ends));
    // The box is built at x = 0 and shifted by 3000 in the world. The part's offset takes the same
    // 3000 off again, so the stored mesh starts at 0.
    Mesh rightMesh;
    rightMesh.append(Box({0, -320, 0}, {150, 640, 130}, 10), {3000, 0, 0});
    baseParts.push_back(t.part("RightEnd", 40, o, {3000, 0, 0}, rightMesh, ends));

    // The plate's underside at z = 100 meets the top of the rails, 60 + 40. Its edges at y = -330
    // and 330 end where the tray begins on either side.
    linkParts.push_back(t.part("CarriagePlate", 41, o, o, Box({0, -330, 100}, {carriage, 660, top - 100}, 12), "#E0A526"));
    linkParts.push_back(t.part("Pedestal_250", 41, o, {0, 0, top},
                               Box({carriage / 2 - 230, -230, top}, {460, 460, 250}, 15), "#4C6E91"));
    // Both pedestals stand in the same place as alternatives. This one must remain the last part
    // added, since the preview leaves out the last entry.
    linkParts.push_back(t.part("Pedestal_500", 41, o, {0, 0, top},
                               Box({carriage / 2 - 230, -230, top}, {460, 460, 500}, 15), "#4C6E91"));

    auto assembly = [](unsigned id, const std::string& name, unsigned parent, const std::vector<unsigned>& children) {
        std::string xml = "<assembly id=\"" + std::to_string(id) + "\">" + tag("name", name) +
                          tag("parent", std::to_string(parent)) + pose({0, 0, 0});
        for (unsigned child : children)
            xml += tag("child", std::to_string(child));
        return xml + "</assembly>";
    };
    // Assembly 40 hangs on the bed and 41 on the carriage. These ids are also the parents given to
    // the parts above, so all of these places must change together.
    t.assemblyOn(10, 40);
    t.assemblyOn(11, 41);
    t.assemblies = assembly(40, "Base" + suffix, 10, baseParts) + assembly(41, "Link" + suffix, 11, linkParts);
    if (preview) {
        // The library picture shows the 250 mm pedestal only.
        for (std::size_t i = 0; i < t.preview.size(); ++i)
            if (i + 1 != t.preview.size())
                preview->push_back(t.preview[i]);
    }
    return t.document(xml);
}

Archive track()
{
    Archive archive;
    archive.path = "devices/tracks/Track-3m.vtlib";
    std::vector<ColouredMesh> preview;
    // Both documents share one archive. Bodies numbered from 200 and from 400 keep their file
    // names apart; ranges that met would overwrite each other's entries.
    archive.entries["device.sdf"] = trackTemplate(archive, false, 200, &preview);
    archive.entries["device_MIR.sdf"] = trackTemplate(archive, true, 400, nullptr);
    archive.entries["model.config"] = modelConfig("Device", "Track-3m");
    archive.entries["preview.png"] = PreviewPng(preview);
    return archive;
}

// ---- positioners ----

Archive turntable()
{
    Archive archive;
    const std::string name = "Turntable-500";
    archive.path = "devices/positioners/" + name + ".vtlib";
    Template t(archive, 1, 200);
    // The plate turns about z at a height of 650, which is where the base's column ends (560 +
    // 90).
    const Vec o{0, 0, 0}, axisPoint{0, 0, 650};
    std::string xml = headerXml("device", 1, name, archive.path) + linkXml(10, "Base", o) +
                      linkXml(11, "Plate", axisPoint);
    xml += jointXml(30, 1, "revolute", 10, 11, {0, 0, 1}, -360, 360, axisPoint, true);
    xml += posesXml({{1, 0}}, {{"Ready", {{1, 90}}}, {"Park", {{1, 0}}}});
    // A device frame's pose is in the device's frame: on the plate's top.
    xml += "<device_frame id=\"50\"><name>Workpiece</name><parent_link>11</parent_link><mounting>false</mounting>" +
           pose({0, 0, axisPoint[2] + 50}) + "</device_frame></device>";
    Mesh base = Box({-420, -420, 0}, {840, 840, 560}, 25);
    base.append(Cylinder({0, 0, 560}, {0, 0, 1}, 220, 90));
    t.part("Base", 10, o, o, base, "#3F5E7A");
    // The plate is 50 thick, so its top is at 700, the height of the workpiece frame. The two
    // crossed bars rise 8 above that.
    Mesh plate = Cylinder(axisPoint, {0, 0, 1}, 500, 50);
    plate.append(Box({-480, -20, 700}, {960, 40, 8}, 0));
    plate.append(Box({-20, -480, 700}, {40, 960, 8}, 0));
    t.part("Plate", 11, axisPoint, o, plate, "#C7CCD1");
    archive.entries["device.sdf"] = t.document(xml);
    archive.entries["model.config"] = modelConfig("Device", name, tag("family", "Turntable"));
    archive.entries["preview.png"] = PreviewPng(t.preview);
    return archive;
}

Archive tiltRotate()
{
    Archive archive;
    const std::string name = "TiltRotate-250";
    archive.path = "devices/positioners/" + name + ".vtlib";
    Template t(archive, 1, 200);
    // Both axes pass through this point: the tilt about x, and the plate's rotation about z, which
    // hangs on the cradle and tilts with it.
    const Vec o{0, 0, 0}, centre{0, 0, 900};
    std::string xml = headerXml("device", 1, name, archive.path) + linkXml(10, "Base", o) +
                      linkXml(11, "Cradle", centre) + linkXml(12, "Plate", centre);
    xml += jointXml(30, 1, "revolute", 10, 11, {1, 0, 0}, -135, 135, centre, true);
    xml += jointXml(31, 2, "revolute", 11, 12, {0, 0, 1}, -360, 360, centre, true);
    xml += posesXml({{1, 0}, {2, 0}}, {{"Ready", {{1, 45}, {2, 0}}}, {"Park", {{1, 0}, {2, 0}}}});
    xml += "<device_frame id=\"50\"><name>Workpiece</name><parent_link>12</parent_link><mounting>false</mounting>" +
           pose({0, 0, centre[2] + 40}) + "</device_frame></device>";
    Mesh base = Box({-800, -300, 0}, {1600, 600, 80}, 10);
    base.append(Box({-800, -180, 80}, {160, 360, 900}, 12));
    base.append(Box({640, -180, 80}, {160, 360, 900}, 12));
    t.part("Base", 10, o, o, base, "#7A4F9E");
    // The shaft spans x -640 to 640, exactly between the inner faces of the two stands.
    Mesh cradle = Cylinder({-640, 0, 900}, {1, 0, 0}, 90, 1280);
    cradle.append(Box({-420, -340, 760}, {840, 680, 100}, 15));
    t.part("Cradle", 11, centre, o, cradle, "#B39DDB");
    // Sits on the cradle's top at 860 and ends at 940, which is the height of the workpiece frame,
    // 900 + 40.
    t.part("Plate", 12, centre, o, Cylinder({0, 0, 860}, {0, 0, 1}, 300, 80), "#D0D4D8");
    archive.entries["device.sdf"] = t.document(xml);
    archive.entries["model.config"] = modelConfig("Device", name, tag("family", "TiltRotate"));
    archive.entries["preview.png"] = PreviewPng(t.preview);
    return archive;
}

} // namespace

// The arms come first, in the order of their table. Each call builds everything anew, including
// the pictures.
std::vector<Archive> BuildLibrary()
{
    std::vector<Archive> archives;
    for (const ArmSpec& spec : arms())
        archives.push_back(arm(spec));
    archives.push_back(gripper());
    archives.push_back(torch());
    archives.push_back(track());
    archives.push_back(turntable());
    archives.push_back(tiltRotate());
    return archives;
}

// Taken from the same table as the archives, so a new arm appears in both without further changes.
std::vector<RobotRow> RobotRows()
{
    std::vector<RobotRow> rows;
    for (const ArmSpec& spec : arms())
        rows.push_back(spec.row);
    return rows;
}

// Typed by hand, unlike the arms' rows: the file names must match the ends of the paths set in
// turntable() and tiltRotate(), and a new positioner needs its row here as well.
std::vector<PositionerRow> PositionerRows()
{
    return {{"Turntable-500.vtlib", "Turntable-500", "Turntable", "500", "700", "1000", "0"},
            {"TiltRotate-250.vtlib", "TiltRotate-250", "TiltRotate", "250", "940", "600", "1600"}};
}

} // namespace modellib
