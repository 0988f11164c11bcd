// Measures the windowed frontend on the render fixture (or, with --mode game, on the real game
// played by the autopilot, timing the frames of the drive): frame rate and 99th-percentile frame time
// with many boxes and a moving camera, time from exec to the first frame shown, peak memory, and
// CPU use while a still scene idles. Run under Xvfb, e.g.
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/window_bench
#include "app/Autopilot.h"
#include "app/WindowedLoop.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "scenes/GameContent.h"
#include "tests/render/RenderFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace citybus {
namespace {

using Clock = std::chrono::steady_clock;

/// Drives the camera down the street so every frame differs.
class Dolly : public ComponentOf<Dolly> {
    CITYBUS_COMPONENT(Dolly)
public:
    void Update() override {
        Transform& t = GetTransform();
        t.SetPosition(t.GetPosition() + glm::vec3(0.0f, 0.0f, 8.0f * GetApp().GetTime().GetDeltaTime()));
    }
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// The window and the renderer's choices for a run.
struct Look {
    int width = 1280;
    int height = 720;
    std::optional<bool> shadows;     ///< unset: the renderer's choice
    std::optional<float> renderScale; ///< unset: the renderer's choice

    void Apply(WindowOptions& options) const {
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.shadows = shadows;
        options.renderScale = renderScale;
    }
    std::string Describe() const {
        char text[96];
        std::snprintf(text, sizeof text, "%dx%d, shadows %s, render scale %s", width, height,
                      shadows ? (*shadows ? "on" : "off") : "auto",
                      renderScale ? std::to_string(*renderScale).substr(0, 4).c_str() : "auto");
        return text;
    }
};

/// Parts of the fixture a run can leave out, to see what each costs.
struct Leave {
    bool ui = false;
    bool minimap = false;
};

void LoadFixture(Application& app, int boxes, bool moving, Leave leave = {}) {
    app.GetSceneManager().Register("Fixture", [boxes, moving, leave](Scene& scene) {
        test::BuildRenderFixture(scene, boxes);
        if (moving) scene.FindByPath("Main Camera")->AddComponent<Dolly>();
        if (leave.ui) scene.FindByPath("Canvas")->SetActive(false);
        if (leave.minimap) scene.FindByPath("Minimap Camera")->SetActive(false);
    });
    app.LoadScene("Fixture");
}

int FrameRate(int boxes, int frames, const Look& look, const std::string& screenshot, Leave leave) {
    Application app(ApplicationOptions{1, false, false});
    LoadFixture(app, boxes, true, leave);
    WindowOptions options;
    look.Apply(options);
    WindowedLoop loop(app, options);
    if (!loop.Open()) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    if (!screenshot.empty()) {
        loop.CaptureNextFrame();
        loop.RunFrame(1.0f / 60.0f);
        if (loop.LastCapture()) PngWriter::Write(screenshot, *loop.LastCapture());
    }
    std::vector<double> ms;
    const int warmup = 30;
    for (int i = 0; i < warmup + frames; ++i) {
        const auto start = Clock::now();
        loop.RunFrame(1.0f / 60.0f);
        if (i >= warmup)
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double total = 0.0;
    for (double m : ms)
        total += m;
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[static_cast<std::size_t>(static_cast<double>(ms.size() - 1) * 0.99)];
    std::printf("frames: %d boxes at %s: %.1f fps, mean %.2f ms, p99 %.2f ms, max %.2f ms\n", boxes,
                look.Describe().c_str(), 1000.0 * static_cast<double>(ms.size()) / total, total / static_cast<double>(ms.size()), p99,
                ms.back());
    std::printf("peak memory: %.1f MB\n", static_cast<double>(PeakKilobytes()) / 1024.0);
    return 0;
}

/// The real game, played by the autopilot at fixed 1/60 s steps drawn back to back; the frames
/// timed are those of the drive itself, from the start stop to the payout.
int GameFrameRate(const Look& look, int country, int route, int driveFrames) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    if (!content) {
        std::fprintf(stderr, "content: %s\n", error.c_str());
        return 1;
    }
    Application app(ApplicationOptions{7, false, true});
    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return 1;
    WindowOptions options;
    look.Apply(options);
    options.fixedFrameSeconds = 1.0f / 60.0f;
    WindowedLoop loop(app, options);
    if (!loop.Open()) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    Autopilot pilot(app, *content, Autopilot::Plan{0, country, route, 1});
    std::vector<double> ms;
    std::vector<double> ordered;
    double cpu = 0.0; // s of both cores, this process (the renderer's threads included)
    for (int frame = 0; frame < 60 * 600 && !pilot.Finished(); ++frame) {
        if (driveFrames > 0 && static_cast<int>(ordered.size()) >= driveFrames) break;
        pilot.BeforeFrame();
        GameObject* driving = app.GetScene().FindByPath("GameCanvas/Driving/Controls");
        const bool timed = driving && driving->IsActiveInHierarchy();
        const auto start = Clock::now();
        const double cpuBefore = timed ? CpuSeconds() : 0.0;
        if (!loop.RunFrame(1.0f / 60.0f)) break;
        if (timed) cpu += CpuSeconds() - cpuBefore;
        if (timed) ordered.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (ordered.empty()) {
        std::fprintf(stderr, "the autopilot never drove\n");
        return 1;
    }
    // The busiest second: the 60 consecutive frames that took longest together.
    double worstSecond = 0.0, window = 0.0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        window += ordered[i];
        if (i >= 60) window -= ordered[i - 60];
        if (i >= 59) worstSecond = std::max(worstSecond, window);
    }
    ms = ordered;
    double total = 0.0;
    for (double m : ms)
        total += m;
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[static_cast<std::size_t>(static_cast<double>(ms.size() - 1) * 0.99)];
    std::printf("game: route %d of country %d at %s, %zu frames driven: %.1f fps, mean %.2f ms, p99 %.2f ms, "
                "max %.2f ms; busiest second %.1f fps; CPU %.2f ms a frame; %s\n",
                route, country, look.Describe().c_str(), ms.size(), 1000.0 * static_cast<double>(ms.size()) / total,
                total / static_cast<double>(ms.size()), p99, ms.back(),
                worstSecond > 0.0 ? 60000.0 / worstSecond : 0.0, 1000.0 * cpu / static_cast<double>(ms.size()), pilot.PaidOut() ? "paid out" : "not paid out (yet)");
    std::printf("peak memory: %.1f MB\n", static_cast<double>(PeakKilobytes()) / 1024.0);
    return pilot.PaidOut() || driveFrames > 0 ? 0 : 1;
}

int Idle(double seconds) {
    Application app(ApplicationOptions{1, false, false});
    LoadFixture(app, 12, false);
    WindowOptions options;
    options.vsync = false;
    Clock::time_point end;
    double cpuStart = 0.0;
    bool started = false;
    // Measured after the first second, once start-up work is done.
    options.stopRequested = [&] {
        if (!started) {
            started = true;
            end = Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds + 1.0));
        }
        if (cpuStart == 0.0 && Clock::now() + std::chrono::duration<double>(seconds) >= end)
            cpuStart = CpuSeconds();
        return Clock::now() >= end;
    };
    const int status = RunWindowed(app, options);
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("idle: %.1f%% of one core over %.0f s of a still scene (%.3f s CPU)\n", 100.0 * cpu / seconds,
                seconds, cpu);
    return status;
}

/// The child: a window with the fixture, one frame shown, then a line to the parent.
int FirstFrameChild() {
    Application app(ApplicationOptions{1, false, false});
    LoadFixture(app, 12, false);
    WindowOptions options;
    options.vsync = false;
    WindowedLoop loop(app, options);
    if (!loop.Open()) return 1;
    loop.RunFrame(1.0f / 60.0f);
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

/// Starts `args` with `childFd` (stdout or stderr) piped back and returns the ms from exec until
/// the child writes a line holding `marker`; negative when it never does.
double MsUntilLine(const std::vector<std::string>& args, int childFd, const char* marker) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1.0;
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], childFd);
        close(pipeFds[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    FILE* out = fdopen(pipeFds[0], "r");
    char line[512];
    double shown = -1.0;
    // Read to the end so the child never blocks on a full pipe.
    while (out && std::fgets(line, sizeof line, out))
        if (shown < 0.0 && std::strstr(line, marker))
            shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (out) std::fclose(out);
    int status = 0;
    waitpid(child, &status, 0);
    return shown;
}

int FirstFrame(const char* self, int runs) {
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const double shown = MsUntilLine({self, "--first-frame-child"}, STDOUT_FILENO, "shown");
        if (shown < 0.0) {
            std::fprintf(stderr, "the child showed no frame\n");
            return 1;
        }
        ms.push_back(shown);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("first frame: median %.1f ms from exec (best %.1f, worst %.1f, %d runs)\n", ms[ms.size() / 2],
                ms.front(), ms.back(), runs);
    return 0;
}

/// The real game from exec until its log says the first menu frame is on screen, on one data
/// directory (the first run installs, the others return to it).
int GameFirstFrame(const std::string& game, int runs) {
    char dir[] = "/tmp/citybus-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const double shown =
            MsUntilLine({game, "--data-dir", dir, "--frames", "2"}, STDERR_FILENO, "first frame shown");
        if (shown < 0.0) {
            std::fprintf(stderr, "%s showed no frame\n", game.c_str());
            return 1;
        }
        ms.push_back(shown);
    }
    std::printf("game first frame: %.1f ms from exec on a fresh install", ms.front());
    std::sort(ms.begin() + 1, ms.end());
    if (ms.size() > 1) std::printf(", median %.1f ms on return (%d runs)", ms[1 + (ms.size() - 1) / 2], runs - 1);
    std::printf("\n");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}

} // namespace
} // namespace citybus

int main(int argc, char** argv) {
    int boxes = 1000, frames = 600, runs = 7;
    citybus::Look look;
    int country = 2, route = 1, driveFrames = 0;
    double idleSeconds = 10.0;
    std::string mode = "all";
    std::string screenshot;
    citybus::Leave leave;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--first-frame-child") return citybus::FirstFrameChild();
        if (arg == "--boxes")
            boxes = std::atoi(next), ++i;
        else if (arg == "--frames")
            frames = std::atoi(next), ++i;
        else if (arg == "--idle-seconds")
            idleSeconds = std::atof(next), ++i;
        else if (arg == "--no-shadows")
            look.shadows = false;
        else if (arg == "--shadows")
            look.shadows = true;
        else if (arg == "--screenshot")
            screenshot = next, ++i;
        else if (arg == "--country")
            country = std::atoi(next), ++i;
        else if (arg == "--drive-frames")
            driveFrames = std::atoi(next), ++i;
        else if (arg == "--render-scale")
            look.renderScale = static_cast<float>(std::atof(next)), ++i;
        else if (arg == "--route")
            route = std::atoi(next), ++i;
        else if (arg == "--no-ui")
            leave.ui = true;
        else if (arg == "--no-minimap")
            leave.minimap = true;
        else if (arg == "--size") {
            std::sscanf(next, "%dx%d", &look.width, &look.height);
            ++i;
        } else if (arg == "--mode")
            mode = next, ++i;
        else {
            std::fprintf(stderr,
                         "usage: window_bench [--mode all|fps|first-frame|game-first-frame|idle|game] [--boxes N] [--frames N] "
                         "[--size WxH] [--shadows|--no-shadows] [--render-scale S] [--idle-seconds S] [--screenshot PNG] "
                         "[--no-ui] [--no-minimap] [--country N] [--route N] [--drive-frames N]\n");
            return 2;
        }
    }
    int status = 0;
    if (mode == "all" || mode == "first-frame") status |= citybus::FirstFrame(argv[0], runs);
    if (mode == "all" || mode == "game-first-frame") {
        const std::string self = argv[0];
        const std::string game = self.substr(0, self.find_last_of('/') + 1) + "../app/citybus";
        status |= citybus::GameFirstFrame(game, runs);
    }
    if (mode == "all" || mode == "fps")
        status |= citybus::FrameRate(boxes, frames, look, screenshot, leave);
    if (mode == "all" || mode == "game") status |= citybus::GameFrameRate(look, country, route, driveFrames);
    if (mode == "all" || mode == "idle") status |= citybus::Idle(idleSeconds);
    return status;
}
