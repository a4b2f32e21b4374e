/*
 * Lays the diagram out from fixed fractions of the drawing area: joints first, then the link
 * sizes, positions and coupler tilt derived from them, with one dataChanged at the end.
 */
#include "plugins/modeling/model/LinkageLayoutModel.h"

#include <QLineF>

namespace plugin::modeling {

LinkageLayoutModel::LinkageLayoutModel(QObject* parent) : QObject(parent) {}

void LinkageLayoutModel::calculate(double w, double h, CreateCrankModel::CrankType type)
{
    if (type == CreateCrankModel::CrankType::RRRR) {
        const double half = jointSize / 2;
        const double inset = (jointSize - linkWidth) / 2;
        inputJointPos = QPointF(0.75 * w, 0.75 * h);
        inputCouplerJointPos = QPointF(0.75 * w, 0.25 * h);
        couplerOutputJointPos = QPointF(0.25 * w, 0.1 * h);
        outputJointPos = QPointF(0.25 * w, 0.75 * h);
        const auto distance = [](const QPointF& p, const QPointF& q) { return QLineF(p, q).length(); };
        fixedLinkSize = QSizeF(distance(inputJointPos, outputJointPos), linkWidth);
        inputLinkSize = QSizeF(linkWidth, distance(inputJointPos, inputCouplerJointPos));
        couplerLinkSize = QSizeF(distance(couplerOutputJointPos, inputCouplerJointPos), linkWidth);
        outputLinkSize = QSizeF(linkWidth, distance(couplerOutputJointPos, outputJointPos));
        // Joint positions are the top-left corners of their circles: half starts a link at the
        // joint's centre and inset centres its width, (30 - 20) / 2 = 5 by default.
        fixedLinkPos = outputJointPos + QPointF(half, inset);
        inputLinkPos = inputCouplerJointPos + QPointF(inset, half);
        couplerLinkPos = couplerOutputJointPos + QPointF(half, inset);
        outputLinkPos = couplerOutputJointPos + QPointF(inset, half);
        // angle() counts counter-clockwise but item rotation clockwise, hence the minus: 351.5
        // becomes -351.5, a tilt of 8.5 degrees down to the right.
        couplerLinkRotation = -QLineF(couplerOutputJointPos, inputCouplerJointPos).angle();
    }
    emit dataChanged();
}

}  // namespace plugin::modeling

#include "moc_LinkageLayoutModel.cpp"
