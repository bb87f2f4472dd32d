#pragma once
#include <string>
#include <vector>

namespace sdk {

// A handle to a class on the Java side of the app, as the platform's bridge gives it. The
// desktop has one such class, the house-ads plugin's. Opening any other class, or opening the
// plugin's when told to fail, throws std::runtime_error, as the bridge would.
class JavaClass {
public:
    explicit JavaClass(std::string className);

    void CallStatic(const std::string& method, const std::vector<std::string>& args = {}) const;
    int CallStaticInt(const std::string& method, const std::vector<std::string>& args = {}) const;
    const std::string& className() const { return _className; }

private:
    std::string _className;
};

}  // namespace sdk
