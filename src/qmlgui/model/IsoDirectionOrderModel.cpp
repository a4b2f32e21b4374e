/*
 * Stores the two curve directions and emits the signal of the one that was set, then the common
 * paramsChanged.
 */
#include "qmlgui/model/IsoDirectionOrderModel.h"

namespace vtl::gui {

IsoDirectionOrderModel::IsoDirectionOrderModel(QObject* parent) : QObject(parent) {}

// Changes the argument itself: PositiveU becomes NegativeU, and a second call brings it back.
void IsoDirectionOrderModel::Reverse(IsoType& type)
{
    switch (type) {
    case IsoType::PositiveV:
        type = IsoType::NegativeV;
        break;
    case IsoType::NegativeV:
        type = IsoType::PositiveV;
        break;
    case IsoType::PositiveU:
        type = IsoType::NegativeU;
        break;
    case IsoType::NegativeU:
        type = IsoType::PositiveU;
        break;
    default:
        break;
    }
}

void IsoDirectionOrderModel::setDirection(IsoType value)
{
    // Stored before emitting, so slots that read getDirection see the new value.
    direction = value;
    emit directionChanged();
    emit paramsChanged();
}

void IsoDirectionOrderModel::setOrder(IsoType value)
{
    order = value;
    emit orderChanged();
    emit paramsChanged();
}

} // namespace vtl::gui

#include "moc_IsoDirectionOrderModel.cpp"
