#pragma once

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace citybus::test {

/// The test fixture: an Application with a captured, quiet log, a seeded random and a scene
/// "Test" built by `Build`; frames advance by a fixed time.
class TestApp : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestApp() : app(ApplicationOptions{42, false, true}) {}
    // The scene ends here, while the test's own members (journals, counters) still live.
    void TearDown() override { app.CloseScene(); }

    /// Builds the test scene from a function, running Awake/OnEnable afterwards like a scene load.
    void Build(const std::function<void(Scene&)>& builder) {
        app.GetSceneManager().Register("Test", builder);
        ASSERT_TRUE(app.LoadScene("Test"));
    }
    void BuildEmpty() {
        Build([](Scene&) {});
    }

    Scene& scene() { return app.GetScene(); }
    GameObject& Spawn(const std::string& name, Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }

    /// Inside a builder: an object (optionally under a parent, optionally inactive) ...
    GameObject& Object(Scene& s, const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& object = s.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        object.SetActive(active);
        return object;
    }
    /// ... or one carrying a single component.
    template <class T> T& Add(Scene& s, const std::string& name, GameObject* parent, bool active = true) {
        return Object(s, name, parent, active).AddComponent<T>();
    }

    void StepFrames(int frames, float frameSeconds = kFrame) {
        for (int i = 0; i < frames; ++i)
            app.Step(frameSeconds);
    }
    /// Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(float seconds, float frameSeconds = kFrame) {
        StepFrames(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)), frameSeconds);
    }
    bool Logged(const std::string& line) { return app.GetLog().HasLine(line); }

    Application app;
};

} // namespace citybus::test
