// The operation model base and the path generation settings model.
#include "ModelSupport.h"

#include "plugins/process/model/CreateCurveMfgModel.h"
#include "plugins/process/model/PathGenerationModel.h"

#include "sdformat/Element.h"

#include <QSignalSpy>

#include <tuple>

namespace {

using plugin::process::CreateCurveMfgModel;
using plugin::process::PathGenerationModel;
using processtest::ModelTest;

// The setter compares before it emits: passing the starting value false gives no signal, and of
// the two calls with true the first alone is counted.
TEST_F(ModelTest, BaseAnnouncesZigZagOnlyOnChangeAndRefusesFeatureOperations)
{
    CreateCurveMfgModel model;
    QSignalSpy zigZag(&model, &CreateCurveMfgModel::isZigZagChanged);
    model.setIsZigZag(false);
    EXPECT_EQ(zigZag.count(), 0);
    model.setIsZigZag(true);
    model.setIsZigZag(true);
    ASSERT_EQ(zigZag.count(), 1);
    EXPECT_EQ(zigZag.at(0).at(0).toBool(), true);

    QSignalSpy feature(&model, &CreateCurveMfgModel::generateFeatureOperationChanged);
    // QObject::setProperty returns true when the property exists and the value converts, so it
    // says nothing about whether the setter kept the value. The read-back shows the refusal: the
    // property stays false, yet its change signal fires once, which makes bound controls read it
    // again.
    EXPECT_TRUE(model.setProperty("generateFeatureOperation", true));
    EXPECT_FALSE(model.property("generateFeatureOperation").toBool());
    EXPECT_EQ(feature.count(), 1);
}

// The second argument of setOperationId decides how much happens. With false the model takes the
// id and nothing else; with true it also reads the parent, the index, the element and the
// reference plane from the station.
TEST_F(ModelTest, BaseLoadsOnlyInEditModeAndKeepsParentAndPlace)
{
    auto* compound = create(task->getElement(), "Compound");
    vtl::task::CurveOperationParams params;
    // YZ differs from the XY a fresh model reports, so a load that skipped the plane would show
    // below.
    params.referencePlane = "YZ";
    store(&params);
    const unsigned first = store(&params, {}, compound->getId(), 0);
    // This operation sits at index 1 under the compound. Index 0 would not tell a loaded place
    // from an unset one.
    const unsigned second = store(&params, {}, compound->getId(), 1);

    CreateCurveMfgModel model;
    model.setOperationId(second, false);
    EXPECT_EQ(model.getOperationId(), second);
    EXPECT_EQ(model.getParentId(), 0u);
    EXPECT_EQ(model.getOperationElement(), nullptr);
    EXPECT_EQ(model.getReferencePlane(), CreateCurveMfgModel::XY);

    model.setOperationId(second, true);
    EXPECT_EQ(model.getParentId(), compound->getId());
    EXPECT_EQ(model.getIndex(), 1u);
    EXPECT_EQ(model.getOperationElement(), sdf::SdfManager::Get<sdf::SdfObject>(second)->getElement());
    EXPECT_EQ(model.getReferencePlane(), CreateCurveMfgModel::YZ);
    (void)first;

    // A top-level operation keeps the place it had.
    CreateCurveMfgModel topLevel;
    vtl::task::CurveOperationParams zx;
    zx.referencePlane = "ZX";
    // The plane is ZX here, so together with the YZ case above two different names are seen to map
    // to their own enumerators.
    topLevel.setOperationId(store(&zx), true);
    EXPECT_EQ(topLevel.getParentId(), 0u);
    EXPECT_EQ(topLevel.getIndex(), 0u);
    EXPECT_EQ(topLevel.getReferencePlane(), CreateCurveMfgModel::ZX);
    EXPECT_FALSE(topLevel.getSelectedPlaneFace().isValid());
}

TEST(PathGenerationModel, StartsFromTheRecordsDefaults)
{
    PathGenerationModel model;
    EXPECT_EQ(model.approximationType(), PathGenerationModel::Linear);
    EXPECT_EQ(model.minDistance(), 1.0);
    EXPECT_EQ(model.maxDistance(), 0.0);
    EXPECT_EQ(model.maxAngle(), 30.0);
    EXPECT_EQ(model.maxRadius(), 10000.0);
    EXPECT_EQ(model.tolerance(), 0.5);
    EXPECT_EQ(model.spacing(), 10.0);
    EXPECT_EQ(model.movementAxis(), 0u);
    EXPECT_EQ(model.normalAxis(), 5u) << "the tool axis into the part";
    EXPECT_TRUE(model.shouldMergePaths());
    for (const char* flag : {"isSphericalInterpolation", "enableZAxisRotation", "useLinearInterpolation",
                             "isAlternating", "shouldCreateMultipleOperations",
                             "shouldCreateMultipleOperationsVisible", "shouldHideProjParamGroup"})
        EXPECT_FALSE(model.property(flag).toBool()) << flag;
    for (const char* angle : {"workAngle", "travelAngle", "spinAngle", "endWorkAngle", "endTravelAngle",
                              "endSpinAngle", "sphSpinAngle", "sphEndSpinAngle", "normalOffset", "sideOffset"})
        EXPECT_EQ(model.property(angle).toDouble(), 0.0) << angle;
    // The speed belongs to the same record, but this model leaves it at zero; loading keeps it so
    // as well.
    EXPECT_EQ(model.params().speed, 0u);
}

// The two flags may both be false, but turning one on turns the other off. The counts also pin an
// asymmetry: the setter for separate operations ignores an equal value, while the merge setter
// emits even then.
TEST(PathGenerationModel, MergingAndSeparateOperationsExcludeEachOther)
{
    PathGenerationModel model;
    QSignalSpy merge(&model, &PathGenerationModel::shouldMergePathsChanged);
    QSignalSpy multiple(&model, &PathGenerationModel::shouldCreateMultipleOperationsChanged);

    // Merging starts as true, so this one call changes both flags and each signal fires once.
    model.setShouldCreateMultipleOperations(true);
    EXPECT_TRUE(model.shouldCreateMultipleOperations());
    EXPECT_FALSE(model.shouldMergePaths());
    EXPECT_EQ(merge.count(), 1);
    EXPECT_EQ(multiple.count(), 1);
    model.setShouldCreateMultipleOperations(true);
    EXPECT_EQ(multiple.count(), 1) << "the same value changes nothing";

    model.setShouldMergePaths(true);
    EXPECT_TRUE(model.shouldMergePaths());
    EXPECT_FALSE(model.shouldCreateMultipleOperations());
    EXPECT_EQ(multiple.count(), 2);
    EXPECT_EQ(merge.count(), 2);
    // Separate operations are already off here, so their count stays at 2 while the merge count
    // goes from 2 to 3.
    model.setShouldMergePaths(true);
    EXPECT_EQ(merge.count(), 3) << "merging always announces itself";
    EXPECT_EQ(multiple.count(), 2);
}

TEST(PathGenerationModel, ApproximationOutsideTheEnumerationStoresLinear)
{
    PathGenerationModel model;
    QSignalSpy changed(&model, &PathGenerationModel::approximationTypeChanged);
    for (const int value : {7, -1, 3}) {
        // Going back to Constant first makes the fall to Linear a real change in each round. That
        // gives two announcements per value, so three values make the six counted below.
        model.setApproximationType(PathGenerationModel::Constant);
        EXPECT_TRUE(model.setProperty("approximationType", value));
        EXPECT_EQ(model.params().approximationType, vtl::process::ApproximationType::Linear) << value;
        EXPECT_EQ(model.property("approximationType").toInt(), PathGenerationModel::Linear) << value;
    }
    EXPECT_EQ(changed.count(), 6);
}

TEST(PathGenerationModel, OperationKindsAdjustTheSettings)
{
    // One row per operation kind: the merge flag before the kind is set, then the flags expected
    // afterwards.
    struct Case
    {
        int kind;
        bool mergeBefore, spherical, mergeAfter, hidden, choiceVisible;
    };
    // Kinds 8 and 10 switch merging off and kind 9 leaves it on. Kind 1 turns separate operations
    // off without turning merging on, so it ends with both flags false.
    for (const Case& c : {Case{1, false, false, false, false, false}, Case{8, true, true, false, false, true},
                          Case{9, true, true, true, true, false}, Case{10, true, true, false, true, false}}) {
        SCOPED_TRACE(c.kind);
        PathGenerationModel model;
        model.setShouldMergePaths(c.mergeBefore);
        // When merging starts off, separate operations are switched on, so the check that they are
        // off afterwards sees a real change.
        if (!c.mergeBefore)
            model.setShouldCreateMultipleOperations(true);
        // The spy is attached after the setup calls, so it counts what setOperationType emits and
        // nothing earlier.
        QSignalSpy visible(&model, &PathGenerationModel::shouldCreateMultipleOperationsVisibleChanged);
        model.setOperationType(c.kind);
        EXPECT_EQ(model.isSphericalInterpolation(), c.spherical);
        EXPECT_EQ(model.shouldMergePaths(), c.mergeAfter);
        EXPECT_FALSE(model.shouldCreateMultipleOperations());
        EXPECT_EQ(model.shouldHideProjParamGroup(), c.hidden);
        EXPECT_EQ(model.shouldCreateMultipleOperationsVisible(), c.choiceVisible);
        // One signal is expected for the kinds whose choice stays hidden too, so it is emitted
        // whether or not the value changed.
        EXPECT_EQ(visible.count(), 1);
    }
}

class PathGenLoading : public ModelTest
{
protected:
    // A process operation whose "path_gen" holds every key of `params`
    // except `missing`.
    unsigned withPathGen(const vtl::process::PathGenParams& params, const std::vector<std::string>& missing = {},
                         unsigned parentId = 0)
    {
        const unsigned id = store(nullptr, params, parentId);
        const auto pathGen = element(id)->get("path_gen");
        // Removing keys after storing gives a record that lacks them, which a PathGenParams cannot
        // express, since its fields always hold some value.
        for (const auto& key : missing)
            pathGen->remove(key);
        return id;
    }
    static std::shared_ptr<sdf::Element> element(unsigned id)
    {
        // The id must belong to a stored object, because the lookup's result is used at once
        // without a check.
        return sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement();
    }
};

// Three sources are tried in turn: the operation's own path_gen, its parent's, and none at all. An
// id that does not exist is a different matter and throws.
TEST_F(PathGenLoading, ReadsTheOperationsSettingsElseItsParents)
{
    vtl::process::PathGenParams stored;
    stored.workAngle = 12;
    stored.sphericalInterpolation = true;
    stored.alternating = true;
    stored.approximationType = vtl::process::ApproximationType::Circular;
    stored.maxRadius = 250;
    stored.normalAxis = 5;
    stored.speed = 77;
    const unsigned parent = withPathGen(stored);

    PathGenerationModel own;
    QSignalSpy angle(&own, &PathGenerationModel::workAngleChanged);
    own.loadOperation(parent);
    EXPECT_EQ(own.workAngle(), 12);
    EXPECT_TRUE(own.isSphericalInterpolation());
    EXPECT_TRUE(own.isAlternating());
    EXPECT_EQ(own.approximationType(), PathGenerationModel::Circular);
    EXPECT_EQ(own.maxRadius(), 250);
    EXPECT_EQ(own.normalAxis(), 5u);
    EXPECT_EQ(own.params().speed, 0u) << "the data ids are the common page's";
    EXPECT_EQ(angle.count(), 1);

    // A sub-operation without settings takes its parent's.
    auto* sub = vtl::task::ProcessSubOperation::Build(next(), task->getId(), parent);
    // The fallback is exercised only if the sub-operation really has no settings of its own, so
    // this must hold before the load.
    ASSERT_EQ(element(sub->getId())->get("path_gen"), nullptr);
    PathGenerationModel inherited;
    inherited.loadOperation(sub->getId());
    EXPECT_EQ(inherited.workAngle(), 12);
    EXPECT_EQ(element(sub->getId())->get("path_gen"), nullptr) << "loading adds nothing";

    // Neither has any: nothing changes, nothing is announced.
    auto* bare = generic();
    PathGenerationModel untouched;
    // A value other than the default 0 tells "left alone" from "reset to defaults".
    untouched.setWorkAngle(3);
    QSignalSpy none(&untouched, &PathGenerationModel::workAngleChanged);
    untouched.loadOperation(bare->getId());
    EXPECT_EQ(untouched.workAngle(), 3);
    EXPECT_EQ(none.count(), 0);
    EXPECT_THROW(untouched.loadOperation(999999), std::out_of_range);
}

// The record's fields the model owns, in order, for comparing two records.
auto owned(const vtl::process::PathGenParams& p)
{
    // The speed is left out because loadOperation does not take it over. A field newly owned by
    // the model has to be added here too, or the round trip below will not cover it.
    return std::make_tuple(p.sphericalInterpolation, p.zRotation, p.linearInterpolation, p.sphSpinAngle,
                           p.sphEndSpinAngle, p.workAngle, p.travelAngle, p.spinAngle, p.endWorkAngle,
                           p.endTravelAngle, p.endSpinAngle, p.normalOffset, p.sideOffset, p.movementAxis,
                           p.normalAxis, p.alternating, p.mergePaths, p.createMultipleOperations,
                           int(p.approximationType), p.minDistance, p.maxDistance, p.maxAngle, p.maxRadius,
                           p.tolerance, p.targetSpacing);
}

TEST_F(PathGenLoading, StoredSettingsLoadBackUnchanged)
{
    PathGenerationModel edited;
    // Each key gets its own value, from 2.75 for workAngle in steps of 1.25 up to 21.5 for
    // spacing, so two keys swapped on storing or loading would show. These are multiples of 0.25
    // and exact in binary, which lets the records be compared for equality.
    double value = 1.5;
    for (const char* key : {"workAngle", "travelAngle", "spinAngle", "endWorkAngle", "endTravelAngle", "endSpinAngle",
                            "sphSpinAngle", "sphEndSpinAngle", "normalOffset", "sideOffset", "minDistance",
                            "maxDistance", "maxAngle", "maxRadius", "tolerance", "spacing"})
        ASSERT_TRUE(edited.setProperty(key, value += 1.25)) << key;
    // Both axes are moved off the values a fresh model has, 0 and 5, so an axis that was not
    // loaded would differ.
    edited.setMovementAxis(3);
    edited.setNormalAxis(1);
    edited.setApproximationType(PathGenerationModel::Constant);
    for (const char* flag : {"useLinearInterpolation", "isAlternating", "isSphericalInterpolation", "enableZAxisRotation"})
        ASSERT_TRUE(edited.setProperty(flag, true)) << flag;
    // This also switches merging off, so both flags of the pair differ from a fresh model's.
    edited.setShouldCreateMultipleOperations(true);

    PathGenerationModel loaded;
    loaded.loadOperation(withPathGen(edited.params()));
    EXPECT_EQ(owned(loaded.params()), owned(edited.params()));
}

// Missing keys are treated in two ways. min_distance keeps what the model holds, while the other
// three fall back to the schema's defaults and overwrite the model's values.
TEST_F(PathGenLoading, MissingKeysKeepOrDefaultWithoutChangingTheStation)
{
    vtl::process::PathGenParams stored;
    stored.minDistance = 4;
    stored.targetSpacing = 6;
    stored.travelAngle = 9;
    stored.normalAxis = 2;
    const unsigned id = withPathGen(stored, {"min_distance", "target_spacing", "travel_angle", "normal_axis"});
    // The element's whole XML is taken after the keys were removed, so a child created while
    // reading a default would show as a difference.
    const std::string before = element(id)->toXMLString();

    PathGenerationModel model;
    // The 33 must give way to the default 0, which shows that a missing travel angle is
    // overwritten and not skipped.
    model.setTravelAngle(33);
    model.loadOperation(id);
    EXPECT_EQ(model.minDistance(), 1.0) << "read only when present";
    EXPECT_EQ(model.spacing(), 0.0) << "the schema's default";
    EXPECT_EQ(model.travelAngle(), 0.0);
    // The schema's default axis is 4 and not the 5 of a fresh model, so loading a record without
    // this key changes the axis.
    EXPECT_EQ(model.normalAxis(), 4u);
    EXPECT_EQ(element(id)->toXMLString(), before) << "reading creates no children";
}

// The setters cannot produce both flags as true, so the record is filled directly. On loading,
// separate operations win and merging is dropped.
TEST_F(PathGenLoading, StoredMergeAndMultipleLoadAsSeparateOperations)
{
    vtl::process::PathGenParams stored;
    stored.mergePaths = true;
    stored.createMultipleOperations = true;
    PathGenerationModel model;
    model.loadOperation(withPathGen(stored));
    EXPECT_TRUE(model.shouldCreateMultipleOperations());
    EXPECT_FALSE(model.shouldMergePaths());
}

TEST_F(PathGenLoading, UnknownApproximationNameFailsTheLoadAndChangesNothing)
{
    vtl::process::PathGenParams stored;
    // The 45 is a valid setting next to the bad one. If fields were taken over while reading, it
    // could be left in the model after the failure.
    stored.workAngle = 45;
    const unsigned id = withPathGen(stored);
    // Names are matched with their case, so the lower-case spelling counts as unknown.
    element(id)->get("path_gen")->set("approximation_type", std::string("circular"));
    PathGenerationModel model;
    // The exception is caught by hand because its text matters: it must name both the key and the
    // rejected value.
    try {
        model.loadOperation(id);
        FAIL() << "loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("approximation_type"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("circular"), std::string::npos);
    }
    EXPECT_EQ(model.workAngle(), 0.0);
}

} // namespace
