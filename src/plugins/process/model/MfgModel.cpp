/*
 * Holds the state shared by the operation page models and loads the edited operation into it: its
 * element, parent id and place. Derived models extend loadOperation() and read their own record
 * through processElement().
 */
#include "plugins/process/model/MfgModel.h"

#include "plugins/process/Lookup.h"

#include "sdformat/Element.h"
#include "task/MfgShape.h"
#include "task/Operation.h"
#include "task/ProcessParams.h"

namespace plugin::process {

MfgModel::MfgModel() : QObject(nullptr) {}

MfgModel::~MfgModel()
{
    operationElement.reset();
}

void MfgModel::setOperationId(std::uint32_t id, bool edit)
{
    operationId = id;
    if (edit)
        loadOperation();
}

void MfgModel::setIsZigZag(bool on)
{
    if (zigZag == on)
        return;
    zigZag = on;
    emit isZigZagChanged(on);
}

void MfgModel::loadOperation()
{
    auto* operation = Lookup<vtl::task::Operation>(operationId, "operation");
    operationElement = operation->getElement();
    parentId = operation->parentId();
    // The index is a place under a parent, so without a parent (id 0) it is not read and keeps its
    // value.
    if (parentId != 0)
        index = operation->getIndex();
}

bool MfgModel::isGenerateEnabled() const
{
    return false;
}

void MfgModel::setGenerateFeatureOperation(bool)
{
    featureOperation = false;
    emit generateFeatureOperationChanged();
}

std::shared_ptr<sdf::Element> MfgModel::processElement(const char* name) const
{
    return operationElement ? operationElement->get(name) : nullptr;
}

} // namespace plugin::process

#include "moc_MfgModel.cpp"
