#pragma once

#include <memory>

namespace citybus {

/// Base of everything a `Ref` can point at. Each instance owns a token whose expiry tells
/// every reference that the object is gone; a copy is a new identity with its own token. The token
/// is made when the first reference is taken: most objects of a big scene never get one.
class Object {
public:
    Object() = default;
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<const void> Token() const {
        if (!m_token) m_token = std::make_shared<char>(0);
        return m_token;
    }

private:
    mutable std::shared_ptr<const void> m_token;
};

} // namespace citybus
