/*
 * Holds an editable copy of one coupling and passes it to the mechanism definition on request.
 * initData must run first, because it sets the parent and loads the record; until then the create
 * and modify calls return without effect. The setters change the copy alone, so nothing reaches
 * the definition before createDependency or modifyDependency. In formula mode both of these
 * rebuild the lead joints from the formula text just before handing the record over.
 */
#include "plugins/modeling/model/CreateDependencyModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/model/CreateMechanismModel.h"

#include "qmlgui/model/IdNameModel.h"

#include <algorithm>

namespace plugin::modeling {

CreateDependencyModel::CreateDependencyModel(QObject* parent) : QObject(parent) {}

CreateDependencyModel::~CreateDependencyModel()
{
    // The entries are created without a QObject parent, so they have to be deleted here.
    qDeleteAll(joints);
}

void CreateDependencyModel::setJointId(uint id)
{
    if (id == dependency.jointId)
        return;
    dependency.jointId = id;
    emit jointIdChanged();
}

// The smallest id is taken because a set has no fixed order: leads {7, 3} read as 3 each time.
// Formula mode and an empty set both read as 0.
uint CreateDependencyModel::getLeadJoint() const
{
    if (!dependency.useFactor || dependency.leadJointIds.isEmpty())
        return 0;
    return *std::min_element(dependency.leadJointIds.begin(), dependency.leadJointIds.end());
}

void CreateDependencyModel::setLeadJoint(uint id)
{
    if (!dependency.useFactor)
        return;
    // Replaces the whole set, since a factor applies to a single lead joint.
    dependency.leadJointIds = {id};
    emit leadJointChanged();
}

void CreateDependencyModel::setUseFactor(bool on)
{
    if (on == dependency.useFactor)
        return;
    dependency.useFactor = on;
    emit useFactorChanged();
}

void CreateDependencyModel::setFactor(double value)
{
    // The comparison is relative, so rounding noise from an edit field does not count as a change.
    if (qFuzzyCompare(value, dependency.factor))
        return;
    dependency.factor = value;
    emit factorChanged();
}

void CreateDependencyModel::setFormula(const QString& text)
{
    if (text == dependency.formula)
        return;
    dependency.formula = text;
    emit formulaChanged();
}

void CreateDependencyModel::initData(uint id, CreateMechanismModel* parent)
{
    if (!parent) {
        ShowMessage(tr("The dependency pane was opened without its mechanism definition."));
        return;
    }
    // Both checks come before any member is written, so a refused call leaves the earlier state of
    // the pane intact. Id 0 stands for a new dependency and is not looked up.
    if (id != 0 && parent->dependencies.count(id) == 0) {
        ShowMessage(tr("The dependency to edit is no longer part of the mechanism definition."));
        return;
    }
    dependencyId = id;
    parentModel = parent;
    if (joints.isEmpty()) {
        for (const auto& [jointId, joint] : parent->joints)
            joints.push_back(new vtl::gui::IdNameModel(jointId, joint.name.toStdString()));
        emit jointsChanged();
    }
    if (id != 0) {
        dependency = parent->dependencies.at(id);
        if (dependency.useFactor)
            emit leadJointChanged();
    } else {
        dependency = Dependency();
    }
    // The record was replaced as a whole without going through the setters, so their signals are
    // sent by hand.
    emit jointIdChanged();
    emit useFactorChanged();
    emit factorChanged();
    emit formulaChanged();
}

void CreateDependencyModel::addLeadJoint(uint id)
{
    dependency.leadJointIds.insert(id);
}

void CreateDependencyModel::removeLeadJoint(uint id)
{
    dependency.leadJointIds.remove(id);
}

bool CreateDependencyModel::isJointUsedInOtherDependency(uint id) const
{
    if (!parentModel)
        return false;
    return std::any_of(parentModel->dependencies.begin(), parentModel->dependencies.end(), [&](const auto& entry) {
        // The dependency being edited is skipped, otherwise its own joint would count as taken.
        return entry.first != dependencyId && entry.second.jointId == id;
    });
}

void CreateDependencyModel::takeLeadJointsFromFormula()
{
    if (dependency.useFactor || !parentModel)
        return;
    const QSet<QString> words = FormulaIdentifiers(dependency.formula);
    // Leads left over from factor mode or from an earlier formula are dropped first.
    dependency.leadJointIds.clear();
    // Joint names are lower-cased for the lookup, so a joint named J2 is found by the word j2.
    for (const auto& [id, joint] : parentModel->joints)
        if (words.contains(joint.name.toLower()))
            dependency.leadJointIds.insert(id);
}

void CreateDependencyModel::createDependency()
{
    if (!parentModel)
        return;
    // Exceptions from the definition end here as a message and do not travel on into the calling
    // QML.
    try {
        takeLeadJointsFromFormula();
        parentModel->createDependency(0, dependency);
    } catch (const std::exception& error) {
        ShowMessage(tr("The dependency cannot be created: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateDependencyModel::modifyDependency()
{
    if (!parentModel)
        return;
    try {
        takeLeadJointsFromFormula();
        parentModel->modifyDependency(dependencyId, dependency);
    } catch (const std::exception& error) {
        ShowMessage(tr("The dependency cannot be changed: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace plugin::modeling

#include "moc_CreateDependencyModel.cpp"
