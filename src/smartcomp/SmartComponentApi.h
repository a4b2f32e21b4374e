#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::visual {
class Visual;
}

namespace vtl::smartcomp {

class SmartComponent;

// Creates every stored component of the open station except the station
// logic. On a failure none of them stays and std::runtime_error names the
// component.
void Load();
// A component from an element of the station document. Nothing stays
// registered when it fails: std::out_of_range for an unregistered type,
// std::runtime_error naming the component for content it cannot stand for,
// std::logic_error "object exists" for a taken id.
SmartComponent* Create(std::shared_ptr<sdf::Element> element);
// A new component of the type with a new element, a child of the composite
// parentId. Nothing stays, in the registry or the document, when it fails.
SmartComponent* Build(const std::string& type, unsigned id, const std::string& name, unsigned parentId);
// Calls the visual builder of the component's type (std::out_of_range for an
// unregistered one).
void BuildVisual(SmartComponent* component, vtl::visual::Visual* parent);
// The components of the open station in creation order; the station logic is
// not one of them. Emptied once the station is closed or another one opened.
const std::list<SmartComponent*>& GetAllSmartComponents();
// Undoes a delete: the kept element and its children's kept elements return
// to the station, and the component rejoins its parent at the position.
SmartComponent* Recover(std::shared_ptr<sdf::Element> element,
                        const std::vector<std::shared_ptr<sdf::Element>>& children,
                        const std::optional<std::pair<int, int>>& position);
// Deletes the component and its element, leaving its parent first.
void RemoveSmartComponent(unsigned id);
// The same for a child of a composite that is removed as a whole: the
// parent's entries stay.
void RemoveSubSmartComponent(unsigned id);
// Lets every component and the station logic go without touching the
// document, as when the station closes.
void ResetSmartComponents();

class ElementBuilder
{
public:
    static std::shared_ptr<sdf::Element> Build(SmartComponent* component);
};

} // namespace vtl::smartcomp
