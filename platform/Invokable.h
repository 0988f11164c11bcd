#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace citybus {

class Component;

/// The argument a button's scene-bound listener may pass (none, an int or a text).
using InvokeArgument = std::variant<std::monostate, int, std::string>;

/// A member function of a component class, told apart by its class and its pointer's bytes, so a
/// delayed call by member pointer finds the name the operation is registered under.
struct MethodKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, sizeof(void (Component::*)())> bytes{};

    template <class T, class Method> static MethodKey Of(Method T::*method) {
        static_assert(sizeof(method) <= sizeof(bytes), "a member pointer larger than the key");
        MethodKey key;
        key.type = &typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
    bool operator==(const MethodKey& other) const {
        return type && other.type && *type == *other.type && bytes == other.bytes;
    }
};

/// One operation of a component class that may be called by name.
struct Invokable {
    Invokable(std::string_view name, std::function<void(Component&, const InvokeArgument&)> call,
              MethodKey method = {})
        : name(name), call(std::move(call)), method(method) {}

    std::string_view name;
    std::function<void(Component&, const InvokeArgument&)> call;
    MethodKey method;
};

using InvokeTable = std::vector<Invokable>;

/// Builds a class's table from member functions taking nothing, an int or a text.
template <class T> struct InvokableOf {
    static Invokable Of(std::string_view name, void (T::*method)()) {
        return {name, [method](Component& c, const InvokeArgument&) { (static_cast<T&>(c).*method)(); },
                MethodKey::Of(method)};
    }
    static Invokable Of(std::string_view name, void (T::*method)(int)) {
        return {name,
                [method](Component& c, const InvokeArgument& arg) {
                    const int* value = std::get_if<int>(&arg);
                    (static_cast<T&>(c).*method)(value ? *value : 0);
                },
                MethodKey::Of(method)};
    }
    static Invokable Of(std::string_view name, void (T::*method)(std::string)) {
        return {name,
                [method](Component& c, const InvokeArgument& arg) {
                    const std::string* value = std::get_if<std::string>(&arg);
                    (static_cast<T&>(c).*method)(value ? *value : std::string());
                },
                MethodKey::Of(method)};
    }
};

} // namespace citybus
