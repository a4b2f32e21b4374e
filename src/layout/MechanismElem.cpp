/*
 * Imports a mechanism from a library file into the open station. addMechanismFromLibrary reads the
 * template, has CreateMechanismElem rewrite it in place, then moves its assemblies, parts and
 * mechanism into the station document and creates their objects. The rewrite has two passes: every
 * referable element first gets a fresh id and its references are collected, then all references
 * are translated through the old-to-new map. The loop and coupling checks come after that, before
 * the station is touched. A failure during the move undoes it.
 */
#include "layout/MechanismElem.h"

#include "layout/Assembly.h"
#include "layout/LibraryMechanism.h"
#include "layout/Ownership.h"
#include "layout/Part.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Library.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "station/Uri.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vtl::layout {

namespace {

using ElementPtr = std::shared_ptr<sdf::Element>;

std::string fileUri(const std::filesystem::path& file)
{
    std::string text = file.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return "file://" + text;
}

// Compares the paths as text after normalising: "a/./b" matches "a/b", but links in the file
// system are not followed.
bool namesFile(const std::string& uri, const std::filesystem::path& file)
{
    return UriToFilePath(uri).lexically_normal() == file.lexically_normal();
}

// The entry name stays; the mechanism id now names the library object whose
// archive holds it. Empty values (no file) stay empty.
void rewriteBodyUri(const ElementPtr& uriElement, unsigned mechanismId)
{
    const std::string current = uriElement->asString();
    if (current.empty())
        return;
    const auto colon = current.rfind(':');
    if (colon == std::string::npos)
        throw std::runtime_error(common::format("library body uri without entry: {}", current));
    uriElement->Set(common::format("vtlib://{}:{}", mechanismId, current.substr(colon + 1)));
}

// Maps the template's ids to fresh ones. Call renumberAndMap() and reference() for all elements
// first and rewriteReferences() once at the end, because a reference may name an element that is
// renumbered later.
class Renumbering
{
public:
    void renumberAndMap(const ElementPtr& element)
    {
        // 0 stands for "no object" in every reference: mapping it would
        // hang unset references on this element.
        const unsigned oldId = element->getId(true);
        if (oldId == 0)
            throw std::runtime_error("element does not have 'id' attribute");
        const unsigned newId = sdf::SdfManager::GenerateNextId();
        // If two elements share an old id, the first keeps the map entry and references go to it;
        // the second still gets its own new id.
        ids.try_emplace(oldId, newId);
        element->setId(newId);
    }

    // `owner` is the element holding the reference, `role` what it names
    // ("parent", "child"): they make the message when the id is missing.
    void reference(const ElementPtr& element, const ElementPtr& owner, const char* role)
    {
        references.push_back({element, owner, role});
    }

    void rewriteReferences(const std::filesystem::path& libraryFile)
    {
        for (const auto& [element, owner, role] : references) {
            // With link 3 renumbered to 101, a joint whose parent reads 3 is set to 101. A
            // reference of 0 has no entry, as renumberAndMap() refuses that id, so it throws like
            // any unknown one.
            const unsigned old = element->asUInt();
            const auto found = ids.find(old);
            if (found == ids.end())
                throw std::out_of_range(common::format(
                    "the library {} is broken: the {} '{}' names the {} {}, which the library does not define",
                    libraryFile, owner->label(), owner->get("name", ""), role, old));
            element->Set(found->second);
        }
    }

private:
    struct Reference {
        ElementPtr element;
        ElementPtr owner;
        const char* role;
    };
    std::unordered_map<unsigned, unsigned> ids;
    std::vector<Reference> references;
};

// Collects the children into a list of their own, so callers can take elements out of the parent
// while looping, and the shared pointers keep those elements alive between two parents.
std::vector<ElementPtr> elementChildrenOf(const ElementPtr& element, std::string_view tag)
{
    std::vector<ElementPtr> result;
    for (const auto& child : element->children(tag))
        result.push_back(child);
    return result;
}

// A coupling that names a joint the mechanism lacks fails every move of its
// lead joints once the mechanism is in a station: refused on import instead.
void checkCouplings(const sdf::Element& mechanism, const std::filesystem::path& libraryFile)
{
    std::unordered_set<unsigned> indexes;
    for (const auto& joint : mechanism.children("joint"))
        indexes.insert(joint->asUInt("index"));
    for (const auto& dependency : mechanism.children("dependency")) {
        const unsigned driven = dependency->asUInt("joint");
        // The driven joint is checked along with its leads: with joints 1 to 3, a coupling of
        // joint 3 led by 2 and 7 is refused because of 7.
        std::vector<unsigned> named{driven};
        for (const auto& lead : dependency->children("lead_joint"))
            named.push_back(lead->asUInt());
        for (const unsigned index : named)
            if (!indexes.contains(index))
                throw std::runtime_error(common::format(
                    "the library {} is broken: the coupling of joint {} names joint {}, which the mechanism '{}' "
                    "does not have",
                    libraryFile, driven, index, mechanism.get("name", "")));
    }
}

} // namespace

ElementPtr CreateMechanismElem(const std::string& name, const std::string& kind,
                               const std::filesystem::path& libraryFile,
                               ElementPtr templateStation, const vtl::rob::PoseTemplate<double>& pose)
{
    if (!templateStation)
        throw std::invalid_argument("no library template");
    // Drawn before the bodies are visited, since their URIs have to carry this id.
    const unsigned mechanismId = sdf::SdfManager::GenerateNextId();
    const ElementPtr mechanism = templateStation->touch(kind);
    mechanism->setId(mechanismId);
    mechanism->Set("name", name);
    mechanism->Set("pose", pose);

    // A user library records the file just read. A system library keeps its URI while that
    // resolves to the same file; otherwise it is turned into a user library pointing at this one.
    // Other document types keep their URI.
    const std::string documentType = mechanism->asString("document_type");
    if (documentType == "UserLibrary") {
        mechanism->Set("uri", fileUri(libraryFile));
    } else if (documentType == "SystemLibrary") {
        if (!namesFile(mechanism->asString("uri"), libraryFile)) {
            mechanism->Set("uri", fileUri(libraryFile));
            mechanism->Set("document_type", std::string("UserLibrary"));
        }
    }

    if (const ElementPtr parent = mechanism->get("parent"))
        parent->Set(0u);

    Renumbering renumbering;
    for (const auto& link : elementChildrenOf(mechanism, "link")) {
        renumbering.renumberAndMap(link);
        for (const auto& child : link->children("child"))
            renumbering.reference(child, link, "child");
    }
    for (const auto& joint : elementChildrenOf(mechanism, "joint")) {
        renumbering.renumberAndMap(joint);
        renumbering.reference(joint->touch("parent"), joint, "parent link");
        const auto child = joint->get("child");
        // An unset child link is left at 0; collected as a reference, it would make
        // rewriteReferences() throw.
        if (child && child->asUInt() != 0)
            renumbering.reference(child, joint, "child link");
    }
    for (const auto& assembly : elementChildrenOf(templateStation, "assembly")) {
        renumbering.renumberAndMap(assembly);
        renumbering.reference(assembly->touch("parent"), assembly, "parent");
        for (const auto& child : assembly->children("child"))
            renumbering.reference(child, assembly, "child");
    }
    for (const auto& wrist : elementChildrenOf(mechanism, "wrist")) {
        renumbering.renumberAndMap(wrist);
        renumbering.reference(wrist->touch("parent"), wrist, "parent");
    }
    for (const auto& part : elementChildrenOf(templateStation, "part")) {
        renumbering.renumberAndMap(part);
        renumbering.reference(part->touch("parent"), part, "parent");
        for (const auto& body : elementChildrenOf(part, "body")) {
            // Bodies get a new id without a map entry, so no reference in the template can be
            // resolved to a body. The same holds for the dependencies, device frames and tool data
            // below.
            body->setId(sdf::SdfManager::GenerateNextId());
            rewriteBodyUri(body->touch("geometry/uri"), mechanismId);
            if (const ElementPtr colorUri = body->get("visual/color_uri"))
                rewriteBodyUri(colorUri, mechanismId);
        }
    }
    for (const auto& dependency : elementChildrenOf(mechanism, "dependency"))
        dependency->setId(sdf::SdfManager::GenerateNextId());
    for (const auto& frame : elementChildrenOf(mechanism, "device_frame")) {
        frame->setId(sdf::SdfManager::GenerateNextId());
        renumbering.reference(frame->touch("parent_link"), frame, "parent link");
    }
    for (const auto& toolData : elementChildrenOf(mechanism, "tooldata"))
        toolData->setId(sdf::SdfManager::GenerateNextId());

    // Has to follow the last renumberAndMap() call, or references to elements not yet mapped would
    // be reported as missing.
    renumbering.rewriteReferences(libraryFile);
    CheckJointTree(*mechanism);
    checkCouplings(*mechanism, libraryFile);
    return mechanism;
}

void CheckJointTree(const sdf::Element& mechanism)
{
    // child link -> parent link, one entry per joint
    std::unordered_map<unsigned, unsigned> parentOf;
    // Counts every joint, also those without a child link, which add no entry to the map. That
    // only loosens the bound; a loop still exceeds it.
    std::size_t jointCount = 0;
    for (const auto& joint : mechanism.children("joint")) {
        ++jointCount;
        const auto child = joint->get("child");
        const unsigned childId = child ? child->asUInt() : 0;
        if (childId != 0)
            parentOf[childId] = joint->asUInt("parent");
    }
    const auto loop = [&] {
        return std::runtime_error(
            common::format("the joints of mechanism '{}' ({}) form a loop", mechanism.get("name", ""),
                           mechanism.getId()));
    };
    // A walk towards the base longer than the joint count goes round.
    for (const auto& entry : parentOf) {
        // Joints 1 to 2 and 2 to 3 give a limit of 2: from link 3 the walk reaches 2 steps and
        // ends at link 1. Joints 1 to 2 and 2 to 1 never end, and the third step throws.
        std::size_t steps = 1;
        for (auto up = parentOf.find(entry.second); up != parentOf.end(); up = parentOf.find(up->second)) {
            if (++steps > jointCount)
                throw loop();
        }
    }
}

// The create callback makes the mechanism's own object and has to clean up after itself when it
// throws, because that object is not in the list undone here.
sdf::SdfObject* addMechanismFromLibrary(
    const std::string& name, const std::string& kind, const std::filesystem::path& library,
    const vtl::rob::PoseTemplate<double>& pose,
    const std::function<sdf::SdfObject*(std::shared_ptr<sdf::Element>)>& create)
{
    // The document of a closed station lingers until the next one opens.
    if (!vtl::station::IsOpen())
        throw std::logic_error(vtl::common::format("{} cannot be imported: no station is open", name));
    // Reading and rewriting work on the template alone, so an error up to the try block leaves the
    // station unchanged.
    const ElementPtr templateStation = ReadTemplateFromLib(library, kind);
    const ElementPtr mechanism = CreateMechanismElem(name, kind, library, templateStation, pose);
    const ElementPtr station = GetStationElem();

    std::vector<ElementPtr> added;
    std::vector<sdf::SdfObject*> created;
    try {
        for (const auto& assembly : elementChildrenOf(templateStation, "assembly")) {
            assembly->removeFromParent();
            // Noted before the object is created, so that a failing Create still gets its element
            // taken out again.
            added.push_back(station->append(assembly));
            created.push_back(Assembly::Create(assembly));
        }
        for (const auto& part : elementChildrenOf(templateStation, "part")) {
            part->removeFromParent();
            added.push_back(station->append(part));
            created.push_back(Part::Create(part));
        }
        mechanism->removeFromParent();
        added.push_back(station->append(mechanism));
        return create(mechanism);
    } catch (...) {
        // Objects go first, newest to oldest, and their elements leave the document afterwards.
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            releaseOwned(*it);
        for (const auto& element : added)
            element->removeFromParent();
        throw;
    }
}

} // namespace vtl::layout
