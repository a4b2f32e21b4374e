/*
 * Holds three drive settings that QML reads and writes as properties, with a change signal for
 * each and one more signal that requests new curves. The getters are plain inline reads, so a
 * binding sees a new value only if the member is stored before its signal goes out.
 */
#pragma once

#include <QObject>

namespace vtl::gui {

// How drive curves are spaced and traversed. Setters store and announce every
// time, then ask for a regeneration (the motion pattern only while
// autoRegenerate holds).
class DriveSettingsModel : public QObject
{
    Q_OBJECT
public:
    // The numbers are written out, so reordering the names does not change the integer a cast
    // yields.
    enum class StepoverType { Constant = 0, Number = 1, Adaptive = 2 };
    Q_ENUM(StepoverType)
    enum class MotionPattern { Zig = 0, ZigZag = 1 };
    Q_ENUM(MotionPattern)

    Q_PROPERTY(StepoverType stepoverType READ getStepoverType WRITE setStepoverType NOTIFY stepoverTypeChanged)
    Q_PROPERTY(double stepover READ getStepover WRITE setStepover NOTIFY stepoverChanged)
    Q_PROPERTY(MotionPattern motionPattern READ getMotionPattern WRITE setMotionPattern NOTIFY motionPatternChanged)

    explicit DriveSettingsModel(QObject* parent = nullptr);
    ~DriveSettingsModel() override = default;

    StepoverType getStepoverType() const { return stepoverType; }
    double getStepover() const { return stepover; }
    MotionPattern getMotionPattern() const { return motionPattern; }
    void setStepoverType(StepoverType value);
    void setStepover(double value);
    void setMotionPattern(MotionPattern value);

    // A plain public member, not a property: C++ code sets it directly, and no signal reports the
    // change.
    bool autoRegenerate = true;

signals:
    void stepoverTypeChanged();
    void stepoverChanged();
    void motionPatternChanged();
    void regenerateProcessCurve();

private:
    StepoverType stepoverType = StepoverType::Constant;
    double stepover = 10.0;
    MotionPattern motionPattern = MotionPattern::Zig;
};

} // namespace vtl::gui
