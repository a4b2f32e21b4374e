#pragma once

#include "plugins/modeling/model/CurveSettingsModel.h"

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

namespace plugin::modeling {

// Iso-parametric lines of one picked face, along U or V with a sign, spaced
// by the drive settings and trimmed by the machining range, previewed on
// every change and created as a part of curve bodies.
class CreateIsoparametricCurvesModel : public CurveSettingsModel {
    Q_OBJECT
    Q_PROPERTY(QString faceName READ getFaceName NOTIFY faceChanged)
    Q_PROPERTY(QString curveName READ getCurveName WRITE setCurveName NOTIFY curveNameChanged)
    Q_PROPERTY(IsoType direction READ getDirection WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(IsoType order READ getOrder WRITE setOrder NOTIFY orderChanged)
    Q_PROPERTY(unsigned int curvesCount READ getCurvesCount NOTIFY curvesChanged)
public:
    enum IsoType { PositiveV = 0, NegativeV = 1, PositiveU = 2, NegativeU = 3 };
    Q_ENUM(IsoType)

    explicit CreateIsoparametricCurvesModel(QObject* parent = nullptr);
    ~CreateIsoparametricCurvesModel() override;

    QString getFaceName() const { return faceName; }
    QString getCurveName() const { return curveName; }
    void setCurveName(const QString& name);
    IsoType getDirection() const { return direction; }
    void setDirection(IsoType value);
    IsoType getOrder() const { return order; }
    void setOrder(IsoType value);
    unsigned getCurvesCount() const;

    Q_INVOKABLE void faceClicked(unsigned int bodyId, unsigned int faceIndex);
    Q_INVOKABLE void updateIso();
    // The new part's id; 0 when nothing was created.
    Q_INVOKABLE unsigned create(const QString& name);
    Q_INVOKABLE void clear();

    // The lines' pieces as (start point, end point) in the body's frame, line
    // by line, in travel order.
    struct Piece
    {
        double from[3];
        double to[3];
    };
    std::vector<std::vector<Piece>> pieces() const;

signals:
    void faceChanged();
    void curveNameChanged();
    void directionChanged();
    void orderChanged();
    void curvesChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    unsigned bodyId = 0;
    unsigned faceIndex = 0;
    QString faceName;
    QString curveName;
    IsoType direction = PositiveU;
    IsoType order = PositiveV;
    struct Curves;
    std::unique_ptr<Curves> curves;
};

}  // namespace plugin::modeling
