/*
 * Turns the state of a paint nozzle into coloured vertices on its target's paint layers. Property
 * changes arrive as text, are parsed into plain members, and are passed on to the scene as layers,
 * colours and a rebuilt cone. Active and Reset arrive as signals and end in render tasks, which
 * carry the spray's id and look everything up again when they run. A paint pass takes the cone's
 * pose and box from the cone's own visual, so without that visual nothing is painted. The spray
 * needs a layer on its target before a pass can colour it, which is why setting or restoring a
 * target creates one.
 */
#include "plugins/smart/component/Spray.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/SprayVisual.h"

#include "common/AppLogger.h"
#include "sdformat/SdfManager.h"
#include "selection/SelectableObject.h"
#include "selection/Sensitive.h"
#include "selection/VisualSelection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/ValueText.h"
#include "visual/MeshManager.h"
#include "visual/PaintVisual.h"
#include "visual/Scene.h"

#include <deque>
#include <vector>
#include <stdexcept>

namespace plugin::smart {

namespace {


// These ids tie Declare to the switches that read and write the values, so a change must be made
// in all of them. Properties use 1 to 9, with 4 to 9 written as plain numbers, and the signals use
// 11 and 12.
constexpr unsigned kSprayTargetId = 1;
constexpr unsigned kSprayPreviewId = 2;
constexpr unsigned kSprayColorId = 3;
constexpr unsigned kSprayActiveId = 11;
constexpr unsigned kSprayResetId = 12;

// The paint layers at and below the visual, breadth first.
template <typename F>
void forPaintLayers(vtl::visual::Visual* start, F&& f)
{
    // The start must not be null, since its type is read at once; callers test HasVisual before
    // they fetch it. Children are read after the callback has run on their parent.
    std::deque<vtl::visual::Visual*> queue{start};
    while (!queue.empty()) {
        vtl::visual::Visual* visual = queue.front();
        queue.pop_front();
        if (visual->isType(vtl::VisualType::Paint))
            f(static_cast<vtl::visual::PaintVisual*>(visual));
        for (vtl::visual::Visual* child : visual->getChildren())
            queue.push_back(child);
    }
}

// Fewer than three readable numbers throw instead of leaving the missing channels at zero. The
// result keeps the scale of the text; paintColor does the scaling.
std::array<float, 3> parseColor(const std::string& text)
{
    std::array<float, 3> rgb{0, 0, 0};
    auto in = vtl::smartcomp::numberStream(text);
    in >> rgb[0] >> rgb[1] >> rgb[2];
    if (in.fail())
        throw std::invalid_argument("a colour needs three numbers: '" + text + "'");
    return rgb;
}

double numberOf(const std::string& text)
{
    return vtl::smartcomp::parseDouble(text);
}

// Asked before each Get<Spray>, because a waiting task holds only an id and the spray may be gone
// by then.
bool sprayExists(unsigned sprayId)
{
    return sdf::SdfManager::ExistsAs<Spray>(sprayId);
}

// Runs one pass now and returns how many vertices changed colour. Target and cone come from the
// caller, while the pose is read here. A missing scene, spray, target or visual gives 0, as does a
// cone the picking service does not know.
std::size_t paintPass(unsigned sprayId, unsigned target, const SprayCone& cone)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene || !sprayExists(sprayId) || target == 0 || !scene->HasVisual(target) || !scene->HasVisual(sprayId))
        return 0;
    // The spray's id is also the id of its visual. The cast turns away a visual that is not a
    // spray cone.
    auto* coneVisual = dynamic_cast<SprayVisual*>(scene->GetVisual(sprayId));
    auto* selection = vtl::selection::VisualSelection::Get();
    if (!coneVisual || !selection)
        return 0;
    // The cone's and the layers' world poses in the picking service follow
    // the moved nozzle and target.
    selection->update();
    if (!selection->hasVisual(coneVisual))
        return 0;
    const PoseF conePose = coneVisual->getWorldPose();
    // The cone as drawn and picked bounds the pass, not the sizes it was
    // last built from.
    const vtl::visual::Box coneBox = selection->getObject(coneVisual)->box;
    // One mutex serves the whole pass; PaintStep holds it while it compares and writes a colour.
    std::mutex writes;
    std::size_t painted = 0;
    forPaintLayers(scene->GetVisual(target), [&](vtl::visual::PaintVisual* layer) {
        // A layer without a mesh is passed over, and the walk goes on to its children.
        vtl::visual::PaintMesh* mesh = layer->getMesh();
        if (!mesh)
            return;
        TriangleQuery candidates;
        if (selection->hasVisual(layer)) {
            auto* object = const_cast<vtl::selection::SelectableObject*>(selection->getObject(layer));
            // Capturing the box by reference works because PaintStep calls this before it returns;
            // the query must not be kept for later. The search narrows twice, first to the meshes
            // whose bounds meet the box, then to their triangles.
            candidates = [object, &coneBox](const std::function<void(std::uint32_t)>& visit) {
                // Into the layer's frame (a paint layer is never scaled), then
                // through the layer's meshes and their triangles.
                const vtl::visual::Box local = coneBox.transformed(object->inverseWorldPose);
                std::vector<vtl::selection::BVHPrimitive*> meshes;
                object->tree.boxQuery(local, meshes);
                for (const auto* primitive : meshes)
                    if (const auto* mesh = dynamic_cast<const vtl::selection::SensitiveMesh*>(primitive))
                        VisitTrianglesInBox(*mesh, local, visit);
            };
        } else {
            // A layer the picking service does not hold has no tree to search, so each triangle is
            // offered. The result rests on the same tests in PaintStep, only with more work.
            candidates = [mesh](const std::function<void(std::uint32_t)>& visit) {
                for (std::uint32_t t = 0; t < mesh->getTriangleCount(); ++t)
                    visit(t);
            };
        }
        painted += PaintStep(*mesh, layer->getPaintColor(), layer->getWorldPose(), conePose, cone, coneBox,
                             candidates, writes);
        // Done once per layer after its vertices are written, not once for each vertex.
        vtl::visual::MeshManager::updatePaintMeshColor(*mesh);
    });
    return painted;
}

} // namespace

Spray::Spray(std::shared_ptr<sdf::Element> element) : SmartComponent(std::move(element), sdf::ObjectType::Spray) {}

// Gives up the layer made for this spray. A target of 0 means none was asked for, and the scene
// may already be gone.
Spray::~Spray()
{
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get(); scene && targetId != 0)
        scene->removePaintVisual(getId(), targetId);
}

// The defaults repeat the initial values of the members, so a new spray agrees with its properties
// before any of them is set: for example Width is 50 here and in the class.
void Spray::Declare(vtl::smartcomp::SmartComponent* component)
{
    using Vec3 = vtl::rob::Vec3Template<double>;
    declareProperty(component, kSprayTargetId, "Target", "ObjectId", 0u, true, false)
        ->setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "Id of the designated object")));
    declareProperty(component, kSprayPreviewId, "Preview", "Bool", true, true, false)
        ->setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "Show the preview cone if set to true")));
    WithUnit(declareProperty(component, kSprayColorId, "Color", "Vector3", Vec3(100, 50, 0), true, false), "RGB")
        .setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "The spraying color")));
    declareProperty(component, 4, "Rate", "Double", 0.1, true, false)
        ->setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "The spraying rate")));
    WithUnit(declareProperty(component, 5, "Distance", "Double", 20.0, true, false), "mm")
        .setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "The distance from nozzle to part")));
    WithUnit(declareProperty(component, 6, "Diameter", "Double", 10.0, true, false), "mm")
        .setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "The diameter of the nozzle")));
    WithUnit(declareProperty(component, 7, "Range", "Double", 50.0, true, false), "mm")
        .setDescription(
            Translated(Context, QT_TRANSLATE_NOOP("QObject", "The max distance that the paint can reach")));
    WithUnit(declareProperty(component, 8, "Width", "Double", 50.0, true, false), "mm")
        .setDescription(Translated(
            Context, QT_TRANSLATE_NOOP("QObject", "The X pattern value when paint reach the max distance")));
    WithUnit(declareProperty(component, 9, "Height", "Double", 50.0, true, false), "mm")
        .setDescription(Translated(
            Context, QT_TRANSLATE_NOOP("QObject", "The Y pattern value when paint reach the max distance")));
    declareSignal(component, kSprayActiveId, "Active", "DigitalInput", 0, false, true)
        ->setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "Set to high (1) to activate the spray")));
    declareSignal(component, kSprayResetId, "Reset", "DigitalInput", 0, true, true)
        ->setDescription(Translated(Context, QT_TRANSLATE_NOOP("QObject", "Set to high (1) to remove spray effect")));
}

bool Spray::canAttachTo(const sdf::SdfNode* target) const
{
    return vtl::layout::AttachableNode::canAttachTo(target);
}

// True even with Preview off: paintPass reads the nozzle's pose and box from this visual, so
// hiding the cone must not remove it.
bool Spray::hasVisual() const
{
    return true;
}

// Answers from the parsed members, not the property text. An any_cast must name the member's own
// type: unsigned for Target, bool for Preview, std::array<float, 3> for Color and double for the
// rest. Signal ids throw like unknown ones.
std::any Spray::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case kSprayTargetId: return targetId;
    case kSprayPreviewId: return preview;
    case kSprayColorId: return color;
    case 4: return rate;
    case 5: return distance;
    case 6: return diameter;
    case 7: return range;
    case 8: return width;
    case 9: return height;
    default: throw std::logic_error("unknown property id");
    }
}

// The default 100, 50, 0 becomes about 0.39, 0.20, 0.
std::array<float, 3> Spray::paintColor() const
{
    return {color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f};
}

// Replaces the cone's visual with one built from the current members, so callers assign the new
// value first. Without a scene it does nothing.
void Spray::rebuildVisual()
{
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get()) {
        scene->removeVisual(getId());
        scene->buildVisual(this);
    }
}

void Spray::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    // The base call has to come first, since the target, the colour and the numbers are parsed
    // below from what the property holds afterwards.
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    const std::string stored = getProperty(id)->value();
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    switch (id) {
    case kSprayTargetId: {
        const unsigned newTarget = vtl::smartcomp::parseObjectId(stored);
        // Stopping here for an unchanged target keeps its layer, and the paint on it, from being
        // removed and made again.
        if (newTarget == targetId)
            break;
        const unsigned oldTarget = targetId;
        targetId = newTarget;
        if (scene) {
            // Going from target 7 to 9 takes the spray off 7 and then adds a layer on 9. Going
            // from 7 to 0 only does the first half.
            if (oldTarget != 0)
                scene->removePaintVisual(getId(), oldTarget);
            if (newTarget != 0) {
                scene->createPaintVisual(getId(), newTarget);
                // A fresh layer would otherwise paint in its default black.
                const auto rgb = paintColor();
                scene->setPaintColor(newTarget, rgb[0], rgb[1], rgb[2]);
            }
        }
        break;
    }
    case kSprayPreviewId:
        preview = ParseBoolText(text);
        if (scene)
            scene->setVisualVisible(getId(), preview);
        break;
    case kSprayColorId: {
        color = parseColor(stored);
        const auto rgb = paintColor();
        // The layer and the cone are coloured separately: this call reaches the paint on the
        // target, the rebuild reaches the preview.
        if (scene && targetId != 0)
            scene->setPaintColor(targetId, rgb[0], rgb[1], rgb[2]);
        rebuildVisual();
        break;
    }
    case 4: rate = numberOf(stored); break;
    case 5: distance = numberOf(stored); rebuildVisual(); break;
    case 6: diameter = numberOf(stored); rebuildVisual(); break;
    case 7: range = numberOf(stored); rebuildVisual(); break;
    case 8: width = numberOf(stored); rebuildVisual(); break;
    case 9: height = numberOf(stored); rebuildVisual(); break;
    default: break;
    }
}

// Fills the members straight from the stored text without passing through setPropertyValue, so no
// visual is rebuilt here. The members are complete before the scene is asked for a layer.
void Spray::readPropertyValues()
{
    targetId = vtl::smartcomp::parseObjectId(getProperty(kSprayTargetId)->value());
    color = parseColor(getProperty(kSprayColorId)->value());
    preview = ParseBoolText(getProperty(kSprayPreviewId)->value());
    rate = numberOf(getProperty(4)->value());
    distance = numberOf(getProperty(5)->value());
    diameter = numberOf(getProperty(6)->value());
    range = numberOf(getProperty(7)->value());
    width = numberOf(getProperty(8)->value());
    height = numberOf(getProperty(9)->value());
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene || targetId == 0)
        return;
    // A loaded station's layers come after its visuals, which the scene
    // builds before it runs its load tasks; a spray restored into an open
    // station gets them at once. A layer counts a spray once however often
    // it is asked.
    const unsigned self = getId();
    // Captures the id and not the object, as the task may run after the spray is deleted. Target
    // and colour are read again when it runs, so a change made in between is respected.
    auto prepare = [self] {
        if (!sprayExists(self))
            return;
        auto* spray = sdf::SdfManager::Get<Spray>(self);
        if (vtl::visual::Scene* current = vtl::visual::Scene::Get(); current && spray->target() != 0) {
            const auto rgb = spray->paintColor();
            current->createPaintVisual(self, spray->target());
            current->setPaintColor(spray->target(), rgb[0], rgb[1], rgb[2]);
        }
    };
    scene->addLoadTask(prepare);
    const auto rgb = paintColor();
    scene->createPaintVisual(self, targetId);
    scene->setPaintColor(targetId, rgb[0], rgb[1], rgb[2]);
}

// Checks the cone's sizes before they are stored. Text that does not parse as a number is refused
// here and does not throw.
bool Spray::validatePropertyValue(unsigned id, const std::string& text) const
{
    if (id < 5 || id > 9)
        return true;
    double value = 0;
    try {
        value = numberOf(text);
    } catch (const std::exception&) {
        return false;
    }
    switch (id) {
    // A cone needs a length, and a radius somewhere along it.
    case 7: return value > 0;
    // Each radius is checked against the current value of the other. Diameter 0 passes while Width
    // is 50, giving a cone that starts in a point, but fails while Width is 0, as such a cone
    // would contain nothing.
    case 6: return value >= 0 && !(value == 0 && width == 0);
    case 8: return value >= 0 && !(value == 0 && diameter == 0);
    default: return true;
    }
}

// Only Target takes an object, so other properties answer false, and so does a null object.
bool Spray::checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const
{
    return propertyId == kSprayTargetId && object &&
           (object->getType() == sdf::ObjectType::Assembly || object->getType() == sdf::ObjectType::Part);
}

bool Spray::isActivated() const
{
    return getComponentSignal(kSprayActiveId)->getDigitalValue() == 1;
}

// A run needs no preparation, because execute tests Active itself.
void Spray::start(std::int64_t) {}

void Spray::PostPaintPass(unsigned sprayId)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene || !sprayExists(sprayId))
        return;
    auto* spray = sdf::SdfManager::Get<Spray>(sprayId);
    // Target and cone are copied when the pass is posted, so a later property change does not
    // alter a pass that is already waiting. A target of 0 is posted too and paints nothing.
    const unsigned target = spray->target();
    const SprayCone cone = spray->cone();
    // Never keyed: the pose updates between two waiting passes run between
    // them too, so each pass paints where the nozzle was at its own step.
    scene->addRenderTask([sprayId, target, cone] { paintPass(sprayId, target, cone); });
}

// Paints at once with the spray's present target and cone, without the queue that PostPaintPass
// uses.
std::size_t Spray::PaintPass(unsigned sprayId)
{
    if (!sprayExists(sprayId))
        return 0;
    auto* spray = sdf::SdfManager::Get<Spray>(sprayId);
    return paintPass(sprayId, spray->target(), spray->cone());
}

void Spray::PostClear(unsigned sprayId)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene || !sprayExists(sprayId))
        return;
    // Fixed at posting time: if Target changes before the task runs, the old target is still the
    // one cleared.
    const unsigned target = sdf::SdfManager::Get<Spray>(sprayId)->target();
    if (target == 0)
        return;
    scene->addRenderTask([sprayId, target] {
        vtl::visual::Scene* current = vtl::visual::Scene::Get();
        // Both are tested again because either may have been deleted while the task waited.
        if (!sprayExists(sprayId) || !current->HasVisual(target))
            return;
        // The walk does not ask which spray a layer was made for; each one with a mesh at or below
        // the target is reset.
        forPaintLayers(current->GetVisual(target), [](vtl::visual::PaintVisual* layer) {
            if (layer->getMesh())
                layer->reset();
        });
    });
}

void Spray::execute(std::int64_t)
{
    if (isActivated())
        PostPaintPass(getId());
}

void Spray::reset()
{
    PostClear(getId());
}

void Spray::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    if (checkSignalIsSet(id, value))
        return;
    auto* signal = getComponentSignal(id);
    // A repeated value ends here, so setting Active to 1 twice posts one pass from this method;
    // further passes come from execute.
    if (signal->getDigitalValue() == value)
        return;
    // Must precede the call to execute below, which reads the stored value through isActivated.
    signal->setValue(value);
    notifySignalValueChanged(id);
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    if (id == kSprayResetId) {
        // Reset clears during a run as it does at design time; it is an
        // impulse, ready for the next one.
        if (value != 0)
            reset();
        // Back to 0 so that the next 1 differs from the stored value and gets past the equality
        // test above.
        signal->setValue(0);
        return;
    }
    if (value != 0)
        execute(time);
}

void Spray::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (checkSignalIsSet(id, value))
        return;
    // Returns before the base call, so the value of Reset is not stored here and the signal acts
    // as a trigger.
    if (id == kSprayResetId) {
        reset();
        return;
    }
    SmartComponent::setStaticInputSignal(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Posts one pass directly, without the isActivated test that execute makes.
    if (IntOf(value) != 0)
        PostPaintPass(getId());
}

} // namespace plugin::smart
