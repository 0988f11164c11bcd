#pragma once

#include <memory>

namespace citybus {

/// Base of everything a `Ref` can point at. Each instance owns a token whose expiry tells
/// every reference that the object is gone; a copy is a new identity with its own token.
class Object {
public:
    Object() : m_token(std::make_shared<char>(0)) {}
    Object(const Object&) : m_token(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<const void> Token() const { return m_token; }

private:
    std::shared_ptr<const void> m_token;
};

} // namespace citybus
