#pragma once

#include <QObject>

namespace vtl::gui {

// How iso-parametric curves on a face are laid out: the direction each curve
// runs and the order successive curves follow. IsoType and its helpers are
// also the shared vocabulary for such directions elsewhere. Setters store and
// announce every time; the owner regenerates on paramsChanged.
class IsoDirectionOrderModel : public QObject
{
    Q_OBJECT
public:
    enum class IsoType { PositiveV = 0, NegativeV = 1, PositiveU = 2, NegativeU = 3, None = 4 };
    Q_ENUM(IsoType)

    Q_PROPERTY(IsoType direction READ getDirection WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(IsoType order READ getOrder WRITE setOrder NOTIFY orderChanged)

    explicit IsoDirectionOrderModel(QObject* parent = nullptr);
    ~IsoDirectionOrderModel() override = default;

    static bool IsPositive(IsoType type) { return type == IsoType::PositiveU || type == IsoType::PositiveV; }
    static bool IsU(IsoType type) { return type == IsoType::PositiveU || type == IsoType::NegativeU; }
    static bool IsV(IsoType type) { return type == IsoType::PositiveV || type == IsoType::NegativeV; }
    // Flips the sense within the family; None and unknown values stay.
    static void Reverse(IsoType& type);

    IsoType getDirection() const { return direction; }
    IsoType getOrder() const { return order; }
    void setDirection(IsoType value);
    void setOrder(IsoType value);

signals:
    void directionChanged();
    void orderChanged();
    void paramsChanged();

private:
    IsoType direction = IsoType::PositiveU;
    IsoType order = IsoType::PositiveV;
};

} // namespace vtl::gui
