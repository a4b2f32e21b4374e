#pragma once

#include "smartcomp/SmartComponent.h"

#include "rob/Pose.h"
#include "rob/Vec3.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sdf {
class SdfNode;
}

namespace plugin::smart {

// A unit vector read from a "Vector3" text (x y z); std::overflow_error for a
// vector too short to normalise.
vtl::rob::Vec3Template<double> ParseDirection(const std::string& text);
// Whether the text names a direction that can be normalised.
bool IsDirectionText(const std::string& text);

// Moves its Object along Direction at Speed for as long as Execute is high,
// keeping the orientation. A Queue as Object moves every queued object, each
// from where it was when it joined the movement. Nothing moves outside a run.
class LinearMover : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::LinearMover";
    static constexpr const char* Description = "Moves an object in a linear path";

    explicit LinearMover(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isActivated() const override;
    void start(std::int64_t time) override;
    bool isObjectUsed(unsigned objectId) const override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    // Takes a stored property text into the members.
    void apply(unsigned id, const std::string& text);
    // The moved node, looked up again by id so that a deleted object is
    // never used; null for none.
    sdf::SdfNode* movedNode();

    struct Joined {
        vtl::rob::PoseTemplate<double> pose;
        std::int64_t time = 0;
    };

    unsigned objectId = 0;
    sdf::SdfNode* cachedObject = nullptr;
    vtl::rob::Vec3Template<double> direction{1, 0, 0};
    double speed = 0;
    vtl::rob::PoseTemplate<double> startPose;
    std::int64_t startTime = 0;
    // The time of the last start or step: a re-basing during a run starts
    // from the pose the object was given then, so it never jumps.
    std::int64_t lastTime = 0;
    // The objects of a queue moved now, with where and when they joined.
    std::unordered_map<unsigned, Joined> joined;
};

// Moves its Object by Distance along Direction in Duration when Execute
// rises, with Executing high meanwhile and an Executed pulse at the end,
// where the object stands exactly Distance away. Outside a run the whole
// movement happens at once.
class RangedLinearMover : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::RangedLinearMover";
    static constexpr const char* Description = "Moves an object a specified distance";

    explicit RangedLinearMover(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isActivated() const override;
    void start(std::int64_t time) override;
    void stop() override;
    bool isObjectUsed(unsigned objectId) const override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    // Takes a stored property text into the members.
    void apply(unsigned id, const std::string& text);
    sdf::SdfNode* movedNode();
    bool runObjectValid() const;
    void placeRunObject(const vtl::rob::Vec3Template<double>& offset);

    unsigned objectId = 0;
    sdf::SdfNode* cachedObject = nullptr;
    vtl::rob::Vec3Template<double> direction{1, 0, 0};
    double distance = 0;
    double duration = 0;

    unsigned runObjectId = 0;
    sdf::SdfNode* runObject = nullptr;
    vtl::rob::PoseTemplate<double> runStartPose;
    vtl::rob::Vec3Template<double> velocity{0, 0, 0};
    std::int64_t runStartTime = 0;
    std::int64_t runEndTime = 0;
    vtl::rob::Vec3Template<double> displacement{0, 0, 0};
};

} // namespace plugin::smart
