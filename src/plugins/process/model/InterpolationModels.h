#pragma once

#include "qmlgui/model/TargetRangeSelectionModel.h"

#include <QObject>
#include <QVariantList>

namespace plugin::process {

// Gives the targets between key targets of a picked range orientations
// slerped between their keys, optionally keeping one axis of each target's
// frame; can preview them first. Closing the page clears the preview.
class InterpolateTargetOrientationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint fixedAxis READ fixedAxis WRITE setFixedAxis NOTIFY fixedAxisChanged)
    Q_PROPERTY(vtl::gui::TargetRangeSelectionModel* targetRangeSelectionModel READ targetRangeSelectionModel NOTIFY
                   targetRangeSelectionModelChanged)

public:
    explicit InterpolateTargetOrientationModel(QObject* parent = nullptr);
    ~InterpolateTargetOrientationModel() override;

    uint fixedAxis() const { return m_fixedAxis; }
    void setFixedAxis(uint value);
    vtl::gui::TargetRangeSelectionModel* targetRangeSelectionModel() const { return m_range; }

    Q_INVOKABLE void interpolate();
    Q_INVOKABLE void preview();

public slots:
    void onOpenPane(QVariantList args);

signals:
    void fixedAxisChanged();
    void targetRangeSelectionModelChanged();

private:
    uint m_fixedAxis = 0;
    vtl::gui::TargetRangeSelectionModel* m_range;
};

// Gives the targets between key targets of a picked range external-axis
// values linear between their keys.
class InterpolateExternalAxisModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::TargetRangeSelectionModel* targetRangeSelectionModel READ targetRangeSelectionModel NOTIFY
                   targetRangeSelectionModelChanged)

public:
    explicit InterpolateExternalAxisModel(QObject* parent = nullptr);

    vtl::gui::TargetRangeSelectionModel* targetRangeSelectionModel() const { return m_range; }

    Q_INVOKABLE void interpolate();

public slots:
    void onOpenPane(QVariantList args);

signals:
    void targetRangeSelectionModelChanged();

private:
    vtl::gui::TargetRangeSelectionModel* m_range;
};

} // namespace plugin::process
