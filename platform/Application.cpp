/*
 * Runs the process one frame at a time and owns the current scene. Step takes the scene through
 * its phases in a fixed order, with shared clocks, input and scheduler fed in between. Button
 * presses and scene requests wait in queues until their place in the frame comes, the scene swap
 * last of all because Step works on a reference to the scene throughout.
 */
#include "platform/Application.h"

#include "platform/PoseHistory.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"

namespace citybus {

Application::Application(ApplicationOptions options) : m_options(options), m_random(options.seed) {
    m_log.SetEchoToStderr(options.echoLog);
    m_log.SetCapture(options.captureLog);
    m_scene = std::make_unique<Scene>(*this, "");
}

Application::~Application() {
    // The scene ends first, while the scheduler, preferences and log still exist for its
    // components' last calls. Flushing last also saves what those calls wrote.
    m_scene.reset();
    m_scheduler.Clear();
    m_prefs.Flush();
}

void Application::Step(float realFrameSeconds) {
    Scene& scene = *m_scene;

    // 1. Clocks.
    const int fixedSteps = m_time.BeginFrame(realFrameSeconds);

    // 2. Fixed steps.
    scene.RunPendingStarts();
    PoseHistory* poses = fixedSteps > 0 ? scene.FindSystem<PoseHistory>() : nullptr;
    if (poses) poses->BeforeFixedSteps();
    for (int i = 0; i < fixedSteps; ++i) {
        m_time.BeginFixedStep();
        scene.RunPhase(Scene::Phase::FixedUpdate);
        scene.RunSystemsFixedStep(GameTime::kFixedDeltaTime);
        m_time.EndFixedStep();
        if (poses) poses->AfterFixedStep();
    }

    // 3. Input edges.
    m_input.LatchEdges();
    DispatchButtonPresses();

    // 4. Start and Update.
    scene.RunPendingStarts();
    scene.RunPhase(Scene::Phase::Update);
    scene.RunSystemsFrameUpdate();

    // 5. Delayed calls and routines.
    m_scheduler.RunDue(m_time.Now(), m_time.GetFrameCount());

    // 6. LateUpdate.
    scene.RunPhase(Scene::Phase::LateUpdate);

    // 7. Draw and OnGUI.
    m_overlay.BeginFrame();
    scene.RunPhase(Scene::Phase::OnGUI);
    if (m_drawHook) {
        scene.RunSystemsBeforeDraw();
        m_drawHook();
    }

    // 8. Frame end.
    scene.FlushDestroyQueue();
    m_input.ClearEdges();
    // After a swap the reference taken at the top of Step is dangling, so nothing below may use
    // it.
    if (m_scenes.HasPending()) SwapScene();
    m_prefs.Flush();
}

void Application::CloseScene() {
    // The old scene ends before the new one is built. In between m_scene is null, so teardown code
    // must not call GetScene on the application.
    m_scene.reset();
    m_scene = std::make_unique<Scene>(*this, "");
}

bool Application::LoadScene(const std::string& name) {
    const SceneBuilder* builder = m_scenes.Find(name);
    if (!builder) {
        m_log.Error("scene \"" + name + "\" is not registered");
        return false;
    }
    // Reached only for a registered name, so a failed load leaves the running scene untouched.
    m_scene.reset();
    m_scene = std::make_unique<Scene>(*this, name);
    m_scene->BeginLoad();
    (*builder)(*m_scene);
    m_scene->FinishLoad();
    return true;
}

void Application::SwapScene() {
    std::shared_ptr<AsyncOperation> operation = m_scenes.TakePending();
    if (!LoadScene(operation->sceneName)) {
        // isDone is not set here, so code waiting on the operation has to look at `failed` as
        // well.
        operation->failed = true;
        return;
    }
    operation->progress = 1.0f;
    operation->isDone = true;
}

bool Application::HasButton(const std::string& path) {
    GameObject* object = m_scene->FindByPath(path);
    if (!object || !object->IsActiveInHierarchy()) return false;
    Button* button = object->GetComponent<Button>();
    return button && button->IsActiveAndEnabled() && button->interactable;
}

void Application::DispatchButtonPresses() {
    // Taking the list first keeps the loop valid when a click queues another press; that one waits
    // for the next frame.
    std::vector<std::string> presses = std::move(m_pendingPresses);
    m_pendingPresses.clear();
    for (const std::string& path : presses) {
        // Checked press by press, since an earlier click in the same batch may have hidden or
        // disabled this button.
        if (!HasButton(path)) {
            m_log.Warning("press: no active button at " + path);
            continue;
        }
        m_scene->FindByPath(path)->GetComponent<Button>()->Click();
    }
}

} // namespace citybus
