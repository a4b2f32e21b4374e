#pragma once

#include "plugins/taskdata/model/TrackConfiguration.h"

#include <QObject>

#include <vector>

namespace vtl::task {
class DataItem;
}

namespace plugin::taskdata {

// The track of a task's robot, when a device unit of its group carries the
// robot's base, and the user's calculation type and offset per track axis.
// The target-configuration pane calculates the track axes with it before
// the robot configurations.
class TrackConfigurationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY hasTrackChanged)
    Q_PROPERTY(int trackAxisCount READ trackAxisCount NOTIFY trackAxisCountChanged)
    Q_PROPERTY(TrackCalcType trackCalcType READ trackCalcType WRITE setTrackCalcType NOTIFY trackCalcTypeChanged)
    Q_PROPERTY(TrackCalcType trackCalcType2 READ trackCalcType2 WRITE setTrackCalcType2 NOTIFY trackCalcType2Changed)
    Q_PROPERTY(double trackOffset READ trackOffset WRITE setTrackOffset NOTIFY trackOffsetChanged)
    Q_PROPERTY(double trackOffset2 READ trackOffset2 WRITE setTrackOffset2 NOTIFY trackOffset2Changed)
    Q_PROPERTY(uint trackLogicalAxis READ trackLogicalAxis NOTIFY trackLogicalAxisChanged)
    Q_PROPERTY(uint trackLogicalAxis2 READ trackLogicalAxis2 NOTIFY trackLogicalAxis2Changed)

public:
    enum class TrackCalcType { Follow = 0, FixedPosition = 1, FixedStartPosition = 2, FixedMiddlePosition = 3 };
    Q_ENUM(TrackCalcType)

    explicit TrackConfigurationModel(QObject* parent = nullptr);
    ~TrackConfigurationModel() override;

    bool hasTrack() const { return m_hasTrack; }
    int trackAxisCount() const { return m_trackAxisCount; }
    TrackCalcType trackCalcType() const { return m_trackCalcType; }
    void setTrackCalcType(TrackCalcType type);
    TrackCalcType trackCalcType2() const { return m_trackCalcType2; }
    void setTrackCalcType2(TrackCalcType type);
    double trackOffset() const { return m_trackOffset; }
    void setTrackOffset(double offset);
    double trackOffset2() const { return m_trackOffset2; }
    void setTrackOffset2(double offset);
    uint trackLogicalAxis() const { return m_trackLogicalAxis; }
    uint trackLogicalAxis2() const { return m_trackLogicalAxis2; }

    Q_INVOKABLE void init(unsigned int taskId);
    // Writes the track axes into the robot targets of the list. Not an undo
    // step of its own: the calculation that calls it records the axes
    // (CaptureExternalAxes, PushExternalAxesChanges).
    Q_INVOKABLE void calculateTrack(std::vector<vtl::task::DataItem*>& targets);

    // Value for value; std::invalid_argument "Unknown TrackCalcType" outside them.
    static TrackConfiguration::CalcType convertTrackCalcType(TrackCalcType type);

signals:
    void hasTrackChanged();
    void trackAxisCountChanged();
    void trackCalcTypeChanged();
    void trackCalcType2Changed();
    void trackOffsetChanged();
    void trackOffset2Changed();
    void trackLogicalAxisChanged();
    void trackLogicalAxis2Changed();

private:
    bool m_hasTrack = false;
    int m_trackAxisCount = 1;
    TrackCalcType m_trackCalcType = TrackCalcType::Follow;
    TrackCalcType m_trackCalcType2 = TrackCalcType::Follow;
    double m_trackOffset = 0;
    double m_trackOffset2 = 0;
    uint m_trackLogicalAxis = 0;
    uint m_trackLogicalAxis2 = 0;
    TrackConfiguration m_trackConfiguration;
};

}  // namespace plugin::taskdata
