#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Bad data met while reading fields; `field` is the path of the member ("targets[2].speed").
class FieldError : public std::runtime_error {
public:
    FieldError(std::string field, const std::string& problem)
        : std::runtime_error("field '" + field + "': " + problem), _field(std::move(field)) {}
    const std::string& field() const { return _field; }

private:
    std::string _field;
};

}  // namespace engine
