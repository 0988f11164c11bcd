#pragma once

#include "platform/Assert.h"
#include "platform/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace citybus {

/// Original → clone, filled while `Instantiate` copies a hierarchy.
using ReferenceMap = std::unordered_map<const Object*, Object*>;

/// A weak reference to an object or component: reads empty once the target is destroyed,
/// and dereferencing an empty one is a clear assert instead of undefined behaviour.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target) {
        if (target) m_token = static_cast<const Object*>(target)->Token();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return m_token.expired() ? nullptr : m_ptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    /// Points a reference into a cloned hierarchy at the clone's counterpart.
    void Remap(const ReferenceMap& map) {
        T* target = Get();
        if (!target) return;
        auto it = map.find(static_cast<const Object*>(target));
        if (it != map.end()) *this = Ref(dynamic_cast<T*>(it->second));
    }

private:
    T& Checked() const {
        T* target = Get();
        CITYBUS_ASSERT(target, "use of an empty or destroyed reference");
        return *target;
    }

    T* m_ptr = nullptr;
    std::weak_ptr<const void> m_token;
};

} // namespace citybus
