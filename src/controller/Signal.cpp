/*
 * Keeps a signal's value twice, as a cached int or double and as the "value" entry of its element,
 * and moves it between the two. A numeric write is converted to the alternative the signal's kind
 * demands, stored in the entry in the entry's own type, and only then cached. Text goes into the
 * entry first and the cache is read back from it. Reads are served from the cache, under the
 * shared mutex when one was given.
 */
#include "controller/Signal.h"

#include "sdformat/Element.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <typeindex>

namespace vtl::controller {

namespace {

bool isDigitalKind(SignalType type)
{
    return type == SignalType::DigitalInput || type == SignalType::DigitalOutput;
}

// The type the entry's value was stored with, if it has one.
std::optional<std::type_index> storedType(sdf::Element& entry)
{
    try {
        // A std::logic_error here is taken to mean that the entry has no value yet; readNumber
        // then answers 0 and writeNumber is free to choose the type.
        return entry.type_index();
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

// Rounds to the nearest int, halves away from zero: 2.5 gives 3 and -2.5 gives -3. NaN, infinities
// and values beyond int are refused first, since the cast could not represent them.
int toInt(double value)
{
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::out_of_range("signal value out of range");
    return static_cast<int>(std::lround(value));
}

// Widens whichever type the entry holds to double. An entry without a value, or with a type not
// tested here, reads as 0.
double readNumber(sdf::Element& entry)
{
    const auto type = storedType(entry);
    if (!type)
        return 0.0;
    if (*type == typeid(int))
        return entry.Get<int>();
    if (*type == typeid(double))
        return entry.Get<double>();
    if (*type == typeid(unsigned int))
        return entry.Get<unsigned int>();
    if (*type == typeid(bool))
        return entry.Get<bool>() ? 1.0 : 0.0;
    if (*type == typeid(float))
        return entry.Get<float>();
    if (*type == typeid(std::string)) {
        const std::string text = entry.Get<std::string>();
        double number = 0;
        // from_chars leaves number untouched when the text does not start with a number, so such
        // text reads as 0.
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    }
    return 0.0;
}

// Keeps the entry readable by the type it was stored with; a fresh entry
// takes the value's own type.
void writeNumber(sdf::Element& entry, const SignalInterface::Value& value)
{
    // The branches below start from this one double: an int entry given 2.6 stores 3, and a bool
    // entry stores true for any value but 0.
    const double real = std::visit([](auto number) { return static_cast<double>(number); }, value);
    const auto type = storedType(entry);
    if (!type)
        std::visit([&entry](auto number) { entry.Set(number); }, value);
    else if (*type == typeid(int))
        entry.Set(toInt(real));
    else if (*type == typeid(unsigned int) && real >= 0)
        entry.Set(static_cast<unsigned int>(toInt(real)));
    else if (*type == typeid(bool))
        entry.Set(real != 0.0);
    else
        entry.Set(real);
}

} // namespace

Signal::Signal(std::shared_ptr<sdf::Element> elem, std::recursive_mutex* sharedMutex)
    : element(std::move(elem)), mutex(sharedMutex)
{
    if (!element)
        throw std::invalid_argument("a signal needs its element");
    id = element->getId();
    if (id == 0)
        throw std::runtime_error("a signal has the id 0");
    name = element->get("name", "");
    const std::string kind = element->get("type", "");
    try {
        type = SignalTypeFromString(kind);
    } catch (const std::invalid_argument&) {
        throw std::runtime_error("signal " + std::to_string(id) + " has the unknown kind \"" + kind + "\"");
    }
    // Comes last because it needs type to decide between int and double.
    reload();
}

Signal::~Signal() = default;

void Signal::reload()
{
    // A missing entry counts as 0. A digital signal whose entry holds 0.6 reads as 1, and one
    // holding a number beyond int makes toInt throw, out of the constructor too.
    const auto entry = element->get("value");
    const double number = entry ? readNumber(*entry) : 0.0;
    if (isDigitalKind(type))
        value = toInt(number);
    else
        value = number;
}

SignalInterface::Value Signal::normalised(Value v) const
{
    const double real = std::visit([](auto number) { return static_cast<double>(number); }, v);
    // The alternative of the result depends on the kind alone, which lets
    // SignalTable::setSignalValue compare values with ==.
    if (isDigitalKind(type))
        return std::holds_alternative<int>(v) ? v : Value(toInt(real));
    return real;
}

void Signal::setName(std::string newName)
{
    // A default-constructed lock owns nothing, so without a shared mutex the method runs unlocked.
    // The value methods below use the same pattern.
    std::unique_lock<std::recursive_mutex> lock;
    if (mutex)
        lock = std::unique_lock<std::recursive_mutex>(*mutex);
    const auto entry = element->get("name");
    if (!entry)
        return;
    entry->Set(newName);
    name = std::move(newName);
}

const std::string& Signal::getName() const { return name; }

void Signal::setValue(Value newValue)
{
    std::unique_lock<std::recursive_mutex> lock;
    if (mutex)
        lock = std::unique_lock<std::recursive_mutex>(*mutex);
    const Value stored = normalised(newValue);
    // The entry goes before the cache: writeNumber throws when an int entry is given an analog
    // value beyond int, and the cached value must then stay as it was.
    writeNumber(*element->touch("value"), stored);
    value = stored;
}

void Signal::setValue(const std::string& text)
{
    std::unique_lock<std::recursive_mutex> lock;
    if (mutex)
        lock = std::unique_lock<std::recursive_mutex>(*mutex);
    const auto entry = element->touch("value");
    // An entry with a type takes the text itself. A fresh one gets its type from the signal's
    // kind: "2.6" is stored as the int 3 on a digital signal and as 2.6 on an analog one.
    if (storedType(*entry)) {
        entry->setValueFromString(text);
    } else {
        double number = 0;
        const char* end = text.data() + text.size();
        const char* begin = text.data();
        // from_chars does not skip leading blanks itself.
        while (begin != end && *begin == ' ')
            ++begin;
        if (std::from_chars(begin, end, number).ec != std::errc())
            throw std::invalid_argument("not a number: \"" + text + "\"");
        writeNumber(*entry, normalised(number));
    }
    reload();
}

SignalInterface::Value Signal::getValue() const
{
    std::unique_lock<std::recursive_mutex> lock;
    if (mutex)
        lock = std::unique_lock<std::recursive_mutex>(*mutex);
    return value;
}

int Signal::getDigitalValue() const
{
    // A copy, because getValue has released the lock by the time the alternative is tested.
    const Value current = getValue();
    if (const int* digital = std::get_if<int>(&current))
        return *digital;
    throw std::logic_error("signal \"" + name + "\" holds no int");
}

double Signal::getAnalogValue() const
{
    const Value current = getValue();
    if (const double* analog = std::get_if<double>(&current))
        return *analog;
    throw std::logic_error("signal \"" + name + "\" holds no double");
}

std::string Signal::getValueString() const
{
    const Value current = getValue();
    if (const int* digital = std::get_if<int>(&current))
        return std::to_string(*digital);
    // printf's "%f", but independent of the C locale
    char buffer[400];
    // The longest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the buffer cannot run out and the error code needs no test.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(current),
                                      std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

} // namespace vtl::controller
