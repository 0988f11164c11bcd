#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace citybus {

class Component;

/// The argument a button's scene-bound listener may pass (none, an int or a text).
using InvokeArgument = std::variant<std::monostate, int, std::string>;

/// One operation of a component class that may be called by name.
struct Invokable {
    std::string_view name;
    std::function<void(Component&, const InvokeArgument&)> call;
};

using InvokeTable = std::vector<Invokable>;

/// Builds a class's table from member functions taking nothing, an int or a text.
template <class T> struct InvokableOf {
    static Invokable Of(std::string_view name, void (T::*method)()) {
        return {name, [method](Component& c, const InvokeArgument&) { (static_cast<T&>(c).*method)(); }};
    }
    static Invokable Of(std::string_view name, void (T::*method)(int)) {
        return {name, [method](Component& c, const InvokeArgument& arg) {
                    const int* value = std::get_if<int>(&arg);
                    (static_cast<T&>(c).*method)(value ? *value : 0);
                }};
    }
    static Invokable Of(std::string_view name, void (T::*method)(std::string)) {
        return {name, [method](Component& c, const InvokeArgument& arg) {
                    const std::string* value = std::get_if<std::string>(&arg);
                    (static_cast<T&>(c).*method)(value ? *value : std::string());
                }};
    }
};

} // namespace citybus
