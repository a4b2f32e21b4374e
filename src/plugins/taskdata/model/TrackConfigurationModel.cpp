#include "plugins/taskdata/model/TrackConfigurationModel.h"

#include "common/AppLogger.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "layout/DeviceFrame.h"
#include "motion/MechanicalUnitGroup.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"

#include <stdexcept>

namespace plugin::taskdata {

namespace {

template <typename T>
void storeTrackSetting(TrackConfigurationModel* model, T& member, T value, void (TrackConfigurationModel::*changed)())
{
    if (member == value)
        return;
    member = value;
    (model->*changed)();
}

}  // namespace

TrackConfigurationModel::TrackConfigurationModel(QObject* parent) : QObject(parent) {}

TrackConfigurationModel::~TrackConfigurationModel() = default;

void TrackConfigurationModel::setTrackCalcType(TrackCalcType type)
{
    storeTrackSetting(this, m_trackCalcType, type, &TrackConfigurationModel::trackCalcTypeChanged);
}

void TrackConfigurationModel::setTrackCalcType2(TrackCalcType type)
{
    storeTrackSetting(this, m_trackCalcType2, type, &TrackConfigurationModel::trackCalcType2Changed);
}

void TrackConfigurationModel::setTrackOffset(double offset)
{
    storeTrackSetting(this, m_trackOffset, offset, &TrackConfigurationModel::trackOffsetChanged);
}

void TrackConfigurationModel::setTrackOffset2(double offset)
{
    storeTrackSetting(this, m_trackOffset2, offset, &TrackConfigurationModel::trackOffset2Changed);
}

TrackConfiguration::CalcType TrackConfigurationModel::convertTrackCalcType(TrackCalcType type)
{
    const int value = int(type);
    if (value < 0 || value > 3)
        throw std::invalid_argument("Unknown TrackCalcType");
    return TrackConfiguration::CalcType(value);
}

void TrackConfigurationModel::init(unsigned int taskId)
{
    m_hasTrack = false;
    try {
        if (!sdf::SdfManager::ExistsAs<vtl::task::Task>(taskId))
            return;
        auto* motionTask = vtl::controller::GetMotionTask(taskId);
        auto* group = motionTask ? motionTask->getMechanicalUnitGroup() : nullptr;
        auto* robot = group ? group->getManipulatorUnit() : nullptr;
        if (!robot)
            return;
        vtl::motion::MechanicalUnit* track = nullptr;
        for (auto* unit : group->deviceUnits) {
            if (unit && unit->getId() == robot->baseFrameMovedBy) {
                track = unit;
                break;
            }
        }
        if (!track)
            return;
        m_hasTrack = true;
        emit hasTrackChanged();
        const auto& joints = track->getJoints();
        if (joints.empty() || joints.size() >= 3)
            return;
        const auto deviceWorldPose = vtl::physics::GetWorldPose(track->mechanismId);
        const TrackConfiguration::Joint* first = nullptr;
        const TrackConfiguration::Joint* second = nullptr;
        for (const auto& joint : joints) {
            if (joint.index == 1) {
                first = &joint;
                m_trackLogicalAxis = joint.logicalAxis;
                emit trackLogicalAxisChanged();
                m_trackAxisCount = 1;
            } else if (joint.index == 2) {
                second = &joint;
                m_trackLogicalAxis2 = joint.logicalAxis;
                emit trackLogicalAxis2Changed();
                m_trackAxisCount = 2;
            }
        }
        auto* frame = sdf::SdfManager::ExistsAs<vtl::layout::DeviceFrame>(track->mountingFrame)
                          ? sdf::SdfManager::Get<vtl::layout::DeviceFrame>(track->mountingFrame)
                          : nullptr;
        if (!frame) {
            vtl::AppLogger::inst().warn("The track of task " + std::to_string(taskId) + " has no mounting frame");
            return;
        }
        const auto mfWorldPose = deviceWorldPose * frame->getZeroPose();
        emit trackAxisCountChanged();
        if (m_trackAxisCount == 1)
            m_trackConfiguration.configure(first, deviceWorldPose, mfWorldPose);
        else if (m_trackAxisCount == 2)
            m_trackConfiguration.configureDual(first, second, deviceWorldPose, mfWorldPose);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Finding the track failed: ") + error.what());
    }
}

void TrackConfigurationModel::calculateTrack(std::vector<vtl::task::DataItem*>& targets)
{
    if (!m_hasTrack)
        return;
    const auto type = convertTrackCalcType(m_trackCalcType);
    const auto type2 = m_trackAxisCount == 2 ? convertTrackCalcType(m_trackCalcType2) : type;
    if (m_trackAxisCount == 1)
        m_trackConfiguration.calculate(targets, type, m_trackOffset, false);
    else if (m_trackAxisCount == 2)
        m_trackConfiguration.calculateDual(targets, type, type2, m_trackOffset, m_trackOffset2);
}

}  // namespace plugin::taskdata

#include "moc_TrackConfigurationModel.cpp"
