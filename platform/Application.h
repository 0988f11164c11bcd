#pragma once

#include "platform/GameTime.h"
#include "platform/GuiOverlay.h"
#include "platform/Input.h"
#include "platform/Logger.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace citybus {

class Scene;

struct ApplicationOptions {
    std::uint64_t seed = 1;
    bool echoLog = true;     ///< log lines also go to stderr
    bool captureLog = false; ///< keep log lines in memory for tests
};

/// The process: clocks, the current scene, preferences, log, random, input and the
/// process-wide slots. Everything that outlives a scene lives here; there are no globals.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    /// One frame:
    /// 1. clocks advance (real time clamped to 1/3 s, times the time scale);
    /// 2. fixed steps of 0.02 s: FixedUpdate, then the scene's systems (physics and its callbacks);
    /// 3. input edges latched and button presses dispatched;
    /// 4. Start for components not yet started, then Update;
    /// 5. delayed calls and waiting routines that are due;
    /// 6. LateUpdate;
    /// 7. draw hook and OnGUI;
    /// 8. frame end: destroy queue, scene swap, preference flush.
    void Step(float realFrameSeconds);

    /// Builds a registered scene now (start-up and tests); later swaps go through LoadSceneAsync.
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
        return m_scenes.LoadSceneAsync(name);
    }

    /// Ends the current scene (OnDisable, OnDestroy) and leaves an empty one.
    void CloseScene();
    Scene& GetScene() { return *m_scene; }
    GameTime& GetTime() { return m_time; }
    Logger& GetLog() { return m_log; }
    PreferenceStore& GetPrefs() { return m_prefs; }
    Random& GetRandom() { return m_random; }
    Input& GetInput() { return m_input; }
    SceneManager& GetSceneManager() { return m_scenes; }
    Scheduler& GetScheduler() { return m_scheduler; }
    GuiOverlay& GetOverlay() { return m_overlay; }

    /// A process-wide object of a type, made on first use and kept across scene loads.
    template <class T> T& Slot() {
        auto& slot = m_slots[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <class T> bool HasSlot() const { return m_slots.count(std::type_index(typeid(T))) > 0; }

    /// Presses the button on the active object at "Root/Child" during the next input phase.
    void QueueButtonPress(std::string path) { m_pendingPresses.push_back(std::move(path)); }
    /// True when an active, interactable button is at the path now.
    bool HasButton(const std::string& path);

    /// Called between OnGUI preparation and presentation by a windowed frontend.
    void SetDrawHook(std::function<void()> hook) { m_drawHook = std::move(hook); }
    /// Set by a frontend whose sound device plays the scene's sources; headless nothing is heard,
    /// and sounds worked out from the play (a car's revs) need not be.
    void SetSoundHeard(bool heard) { m_soundHeard = heard; }
    bool IsSoundHeard() const { return m_soundHeard; }

    void Quit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }
    /// Writes pending preferences; done at every frame end and on quit.
    void Flush() { m_prefs.Flush(); }

private:
    void DispatchButtonPresses();
    void SwapScene();

    ApplicationOptions m_options;
    Logger m_log;
    GameTime m_time;
    PreferenceStore m_prefs;
    Random m_random;
    Input m_input;
    SceneManager m_scenes;
    Scheduler m_scheduler;
    GuiOverlay m_overlay;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_slots;
    std::vector<std::string> m_pendingPresses;
    std::function<void()> m_drawHook;
    bool m_soundHeard = false;
    std::unique_ptr<Scene> m_scene;
    bool m_quitRequested = false;
};

} // namespace citybus
