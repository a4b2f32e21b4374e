#pragma once

#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"

#include <memory>
#include <vector>

namespace sdftest {

// Concrete objects over elements, as the other libraries derive them.
class TestNode : public sdf::SdfNode
{
public:
    TestNode(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
        : SdfNode(std::move(element), type)
    {
    }
    ~TestNode() override = default;
};

class TestContainer : public sdf::SdfContainer
{
public:
    TestContainer(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
        : SdfContainer(std::move(element), type)
    {
    }
};

// Unregisters what a test registered, so tests do not see each other's ids.
class Registered
{
public:
    Registered() = default;
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;
    ~Registered()
    {
        for (const unsigned id : ids)
            sdf::SdfManager::Remove(id);
    }

    template <typename T>
    T* add(T* object)
    {
        sdf::SdfManager::Add(object);
        ids.push_back(object->id);
        return object;
    }

private:
    std::vector<unsigned> ids;
};

} // namespace sdftest
