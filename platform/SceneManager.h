#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace citybus {

class Scene;

/// The handle of an asynchronous scene load.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f; ///< 0 until the swap, then 1
    bool isDone = false;
    bool failed = false;
};

using SceneBuilder = std::function<void(Scene&)>;

/// Scenes registered by name with a builder; a load swaps scenes at the end of a frame.
class SceneManager {
public:
    void Register(const std::string& name, SceneBuilder builder) { m_builders[name] = std::move(builder); }
    bool IsRegistered(const std::string& name) const { return m_builders.count(name) > 0; }
    const SceneBuilder* Find(const std::string& name) const {
        auto it = m_builders.find(name);
        return it == m_builders.end() ? nullptr : &it->second;
    }

    /// Requests the swap; the latest request of a frame wins.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
        m_pending = std::make_shared<AsyncOperation>();
        m_pending->sceneName = name;
        return m_pending;
    }
    std::shared_ptr<AsyncOperation> TakePending() { return std::move(m_pending); }
    bool HasPending() const { return m_pending != nullptr; }

private:
    std::map<std::string, SceneBuilder> m_builders;
    std::shared_ptr<AsyncOperation> m_pending;
};

} // namespace citybus
