/*
 * Creates the attached style objects and passes the action manager to QML.
 */
#include "FlatStyle.h"

#include "esys/ActionManager.h"

namespace vtl::Flat {

FlatStyle::FlatStyle(QObject* parent) : QObject(parent) {}

FlatStyle::~FlatStyle() = default;

FlatStyle* FlatStyle::qmlAttachedProperties(QObject* object)
{
    // The reading object is the parent, so Qt deletes both together.
    return new FlatStyle(object);
}

QVariant FlatStyle::actionManager() const
{
    return QVariant::fromValue(vtl::ActionManager::inst());
}

}  // namespace vtl::Flat

#include "moc_FlatStyle.cpp"
