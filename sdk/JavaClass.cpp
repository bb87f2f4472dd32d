/*
 * Checks the class name once, in the constructor, and then forwards both kinds of static call to
 * the same HouseAdsPlugin::Call; the void form drops the integer that the other returns.
 */
#include "sdk/JavaClass.h"
#include "sdk/HouseAdsPlugin.h"
#include <stdexcept>

namespace sdk {

JavaClass::JavaClass(std::string className) : _className(std::move(className)) {
    if (_className != HouseAdsPlugin::ClassName) throw std::runtime_error("java.lang.ClassNotFoundException: " + _className);
    // Tested after the name, so an unknown class reports ClassNotFoundException even when
    // "bridgeFails" is set.
    if (HouseAdsPlugin::record().Told("bridgeFails")) throw std::runtime_error("java.lang.NoClassDefFoundError: " + _className);
}

void JavaClass::CallStatic(const std::string& method, const std::vector<std::string>& args) const {
    HouseAdsPlugin::Call(method, args);
}

int JavaClass::CallStaticInt(const std::string& method, const std::vector<std::string>& args) const {
    return HouseAdsPlugin::Call(method, args);
}

}  // namespace sdk
