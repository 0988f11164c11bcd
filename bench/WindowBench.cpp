// `--mode report --cores 2` puts every figure beside a bare SDL2 + OpenGL program's (bare_window,
// built beside this one) in one run: exec to first frame, the drive's busiest 60 frames, peak memory
// in the menu and while driving, idle CPU in the menu. `--mode start` times only the start, beside
// the bare program and, with `--baseline GAME`, beside another build of the game.
// Measures the windowed frontend on the render fixture (or, with --mode game, on the real game
// played by the autopilot, timing the frames of the drive): frame rate and 99th-percentile frame time
// with many boxes and a moving camera, time from exec to the first frame shown, peak memory, and
// CPU use while a still scene idles. The game plays with its sound, as the game does (SDL's dummy
// driver where there is no device; `--no-sound` leaves it out). Run under Xvfb, e.g.
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/window_bench
#include "app/Autopilot.h"
#include "app/DeferredSound.h"
#include "app/HeapArenas.h"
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
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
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

/// The resident set's high-water mark since the start or the last `RestartPeak`, from the kernel.
long HighWaterKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

/// Starts the high-water mark again from what is resident now, so a later peak is the later part's own.
bool RestartPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

/// The window and the renderer's choices for a run.
struct Look {
    int width = 1280;
    int height = 720;
    std::optional<bool> shadows;      ///< unset: the renderer's choice
    std::optional<float> renderScale; ///< unset: the renderer's choice
    std::optional<int> antialiasing;  ///< MSAA samples; unset: the renderer's choice
    bool sound = true; ///< the game's sound as it plays it (SDL's dummy driver without a device)

    void Apply(WindowOptions& options) const {
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.shadows = shadows;
        options.renderScale = renderScale;
        options.antialiasing = antialiasing;
    }
    std::string Describe() const {
        char text[160];
        std::snprintf(text, sizeof text, "%dx%d, shadows %s, render scale %s, MSAA %s, sound %s", width,
                      height, shadows ? (*shadows ? "on" : "off") : "auto",
                      renderScale ? std::to_string(*renderScale).substr(0, 4).c_str() : "auto",
                      antialiasing ? std::to_string(*antialiasing).c_str() : "auto", sound ? "on" : "off");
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
                look.Describe().c_str(), 1000.0 * static_cast<double>(ms.size()) / total,
                total / static_cast<double>(ms.size()), p99, ms.back());
    std::printf("peak memory: %.1f MB\n", static_cast<double>(PeakKilobytes()) / 1024.0);
    return 0;
}

double Percentile(std::vector<double> ms, double fraction) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(static_cast<double>(ms.size() - 1) * fraction)];
}

/// The 60 consecutive frames that took longest together: ms in all, and the frames themselves;
/// nothing when fewer were timed.
struct BusiestSecond {
    double ms = 0.0;
    std::vector<double> frames;
};
BusiestSecond Busiest(const std::vector<double>& ordered) {
    constexpr std::size_t kSpan = 60;
    if (ordered.size() < kSpan) return {};
    double window = 0.0, worst = 0.0;
    std::size_t worstEnd = kSpan - 1;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        window += ordered[i];
        if (i >= kSpan) window -= ordered[i - kSpan];
        if (i + 1 >= kSpan && window > worst) worst = window, worstEnd = i;
    }
    const auto end = ordered.begin() + static_cast<std::ptrdiff_t>(worstEnd + 1);
    return {worst, std::vector<double>(end - static_cast<std::ptrdiff_t>(kSpan), end)};
}

/// The game's frame times of the drive, one ms a line, to look at how they spread.
void WriteFrameLog(const std::string& path, const std::vector<double>& ms) {
    if (path.empty()) return;
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    for (double m : ms)
        std::fprintf(file, "%.3f\n", m);
    std::fclose(file);
}

/// The real game, played by the autopilot at fixed 1/60 s steps drawn back to back; the frames
/// timed are those of the drive itself, from the start stop to the payout.
int GameFrameRate(const Look& look, int country, int route, int driveFrames, const std::string& frameLog) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    if (!content) {
        std::fprintf(stderr, "content: %s\n", error.c_str());
        return 1;
    }
    Application app(ApplicationOptions{7, false, true});
    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return 1;
    DeferredSound sound;
    WindowOptions options;
    look.Apply(options);
    options.fixedFrameSeconds = 1.0f / 60.0f;
    if (look.sound) options.afterStep = [&] { sound.AfterStep(app); };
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
    const BusiestSecond busiest = Busiest(ordered);
    const double busiestP99 = Percentile(busiest.frames, 0.99);
    WriteFrameLog(frameLog, ordered);
    ms = ordered;
    double total = 0.0;
    for (double m : ms)
        total += m;
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[static_cast<std::size_t>(static_cast<double>(ms.size() - 1) * 0.99)];
    std::printf("game: route %d of country %d at %s, %zu frames driven: %.1f fps, mean %.2f ms, p99 %.2f ms, "
                "max %.2f ms; busiest second %.1f fps, p99 %.2f ms; CPU %.2f ms a frame; %s\n",
                route, country, look.Describe().c_str(), ms.size(),
                1000.0 * static_cast<double>(ms.size()) / total, total / static_cast<double>(ms.size()), p99,
                ms.back(), busiest.ms > 0.0 ? 60000.0 / busiest.ms : 0.0, busiestP99,
                1000.0 * cpu / static_cast<double>(ms.size()),
                pilot.PaidOut() ? "paid out" : "not paid out (yet)");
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

/// What a child process showed: ms from exec to the marked line (negative when never), its peak
/// memory, and its output lines.
struct ChildRun {
    double ms = -1.0;
    long peakKilobytes = 0;
    std::vector<std::string> lines;
};

/// Starts `args` with `childFd` (stdout or stderr) piped back, reads it to the end and waits.
ChildRun RunChild(const std::vector<std::string>& args, int childFd, const char* marker) {
    ChildRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], childFd);
        close(pipeFds[0]);
        // The game's own stdout (where its log file is) stays out of the bench's report.
        if (childFd != STDOUT_FILENO) {
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    FILE* out = fdopen(pipeFds[0], "r");
    char line[512];
    // Read to the end so the child never blocks on a full pipe.
    while (out && std::fgets(line, sizeof line, out)) {
        if (run.ms < 0.0 && std::strstr(line, marker))
            run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.lines.emplace_back(line);
    }
    if (out) std::fclose(out);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

double MsUntilLine(const std::vector<std::string>& args, int childFd, const char* marker) {
    return RunChild(args, childFd, marker).ms;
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
    if (ms.size() > 1)
        std::printf(", median %.1f ms on return (%d runs)", ms[1 + (ms.size() - 1) / 2], runs - 1);
    std::printf("\n");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

/// The figures of one drive: the whole of it and its busiest 60 consecutive frames.
struct DriveFigures {
    double fps = 0.0, p99 = 0.0, busiestFps = 0.0, busiestP99 = 0.0, cpuMs = 0.0;
    std::size_t frames = 0;
    long peakKilobytes = 0;
    long menuPeakKilobytes = 0;
    long drivePeakKilobytes = -1; ///< the high-water mark counted from the drive's first frame; -1: unknown
};

/// The game played by the autopilot at `look`, timing `driveFrames` frames of the drive.
std::optional<DriveFigures> Drive(const Look& look, int country, int route, int driveFrames) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    if (!content) return std::nullopt;
    Application app(ApplicationOptions{7, false, true});
    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return std::nullopt;
    DeferredSound sound;
    WindowOptions options;
    look.Apply(options);
    options.fixedFrameSeconds = 1.0f / 60.0f;
    if (look.sound) options.afterStep = [&] { sound.AfterStep(app); };
    WindowedLoop loop(app, options);
    if (!loop.Open()) return std::nullopt;
    Autopilot pilot(app, *content, Autopilot::Plan{0, country, route, 1});
    DriveFigures figures;
    std::vector<double> ordered;
    double cpu = 0.0;
    for (int frame = 0; frame < 60 * 600 && !pilot.Finished(); ++frame) {
        if (static_cast<int>(ordered.size()) >= driveFrames) break;
        pilot.BeforeFrame();
        GameObject* driving = app.GetScene().FindByPath("GameCanvas/Driving/Controls");
        const bool timed = driving && driving->IsActiveInHierarchy();
        // Read up to the drive's first frame too, before its restart: the last menu frame's peak counts.
        if (ordered.empty()) figures.menuPeakKilobytes = PeakKilobytes();
        if (timed && ordered.empty() && RestartPeak()) figures.drivePeakKilobytes = 0;
        const auto start = Clock::now();
        const double cpuBefore = timed ? CpuSeconds() : 0.0;
        if (!loop.RunFrame(1.0f / 60.0f)) break;
        if (timed) {
            cpu += CpuSeconds() - cpuBefore;
            ordered.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    if (ordered.size() < 60) return std::nullopt;
    const BusiestSecond busiest = Busiest(ordered);
    double total = 0.0;
    for (double m : ordered)
        total += m;
    figures.frames = ordered.size();
    figures.fps = 1000.0 * static_cast<double>(ordered.size()) / total;
    figures.p99 = Percentile(ordered, 0.99);
    figures.busiestFps = 60000.0 / busiest.ms;
    figures.busiestP99 = Percentile(busiest.frames, 0.99);
    figures.cpuMs = 1000.0 * cpu / static_cast<double>(ordered.size());
    // Since the start: the mark before the drive, when the drive's own restarted it.
    figures.peakKilobytes = std::max(PeakKilobytes(), figures.menuPeakKilobytes);
    if (figures.drivePeakKilobytes == 0) figures.drivePeakKilobytes = HighWaterKilobytes();
    return figures;
}

/// Exec to the first menu frame of the game beside the bare program's and, when `baseline` names
/// another build of the game, beside that build's too: the programs take turns within each run, so
/// the machine's load falls on all alike. Each game has its own data directory, installed first.
int Start(const std::string& self, const std::string& baseline, int runs) {
    const std::string dir = self.substr(0, self.find_last_of('/') + 1);
    std::vector<std::string> games{dir + "../app/citybus"};
    if (!baseline.empty()) games.push_back(baseline);
    const std::string bare = dir + "bare_window";
    std::vector<std::string> data;
    for (std::size_t g = 0; g < games.size(); ++g) {
        char name[] = "/tmp/citybus-bench-XXXXXX";
        if (!mkdtemp(name)) return 1;
        data.emplace_back(name);
        RunChild({games[g], "--data-dir", data[g], "--frames", "2"}, STDERR_FILENO, "first frame shown");
    }
    std::vector<std::vector<double>> gameMs(games.size());
    std::vector<double> bareMs(static_cast<std::size_t>(runs));
    for (auto& ms : gameMs)
        ms.resize(static_cast<std::size_t>(runs));
    // Which program goes first turns round from run to run: the one started just after another has
    // gone meets the display server still tidying up after it.
    const std::size_t programs = games.size() + 1;
    for (int run = 0; run < runs; ++run)
        for (std::size_t turn = 0; turn < programs; ++turn) {
            const std::size_t p = (turn + static_cast<std::size_t>(run)) % programs;
            const bool isBare = p == games.size();
            const ChildRun child = isBare ? RunChild({bare, "--first-frame"}, STDOUT_FILENO, "shown")
                                          : RunChild({games[p], "--data-dir", data[p], "--frames", "2"},
                                                     STDERR_FILENO, "first frame shown");
            if (child.ms < 0.0) {
                std::fprintf(stderr, "%s showed no frame\n", isBare ? bare.c_str() : games[p].c_str());
                return 1;
            }
            (isBare ? bareMs : gameMs[p])[static_cast<std::size_t>(run)] = child.ms;
        }
    std::error_code ignored;
    for (const std::string& d : data)
        std::filesystem::remove_all(d, ignored);
    const double bareMedian = Median(bareMs);
    std::printf("exec to first frame, medians of %d runs taken in turn\n", runs);
    for (std::size_t g = 0; g < games.size(); ++g) {
        std::vector<double> sorted = gameMs[g], overBare, ratios;
        std::sort(sorted.begin(), sorted.end());
        // Within a run the programs met the same load: the run's own difference and ratio.
        for (int run = 0; run < runs; ++run) {
            overBare.push_back(gameMs[g][static_cast<std::size_t>(run)] -
                               bareMs[static_cast<std::size_t>(run)]);
            ratios.push_back(gameMs[g][static_cast<std::size_t>(run)] /
                             bareMs[static_cast<std::size_t>(run)]);
        }
        std::printf("%-40s %8.1f ms %7.2fx  (best %.1f, worst %.1f; per run: %+.1f ms over the bare "
                    "program, %.2fx)\n",
                    games[g].c_str(), Median(gameMs[g]), Median(gameMs[g]) / bareMedian, sorted.front(),
                    sorted.back(), Median(overBare), Median(ratios));
    }
    if (games.size() > 1) {
        std::vector<double> gain;
        for (int run = 0; run < runs; ++run)
            gain.push_back(gameMs[0][static_cast<std::size_t>(run)] -
                           gameMs[1][static_cast<std::size_t>(run)]);
        std::printf("%-40s %+8.1f ms per run (median)\n", "this build less the baseline", Median(gain));
    }
    std::printf("%-40s %8.1f ms\n", bare.c_str(), bareMedian);
    return 0;
}

/// Every figure of the game beside the bare program's, measured in one run.
int Report(const std::string& self, const Look& look, int country, int route, int driveFrames, int runs,
           double idleSeconds) {
    const std::string dir = self.substr(0, self.find_last_of('/') + 1);
    const std::string game = dir + "../app/citybus", bare = dir + "bare_window";
    char data[] = "/tmp/citybus-bench-XXXXXX";
    if (!mkdtemp(data)) return 1;
    // Start: exec to the first frame on screen, the game's first run installing and left out.
    RunChild({game, "--data-dir", data, "--frames", "2"}, STDERR_FILENO, "first frame shown");
    std::vector<double> gameStart, bareStart;
    long menuChildPeak = 0, bareStartPeak = 0;
    for (int run = 0; run < runs; ++run) {
        const ChildRun g =
            RunChild({game, "--data-dir", data, "--frames", "2"}, STDERR_FILENO, "first frame shown");
        const ChildRun b = RunChild({bare, "--first-frame"}, STDOUT_FILENO, "shown");
        if (g.ms < 0.0 || b.ms < 0.0) {
            std::fprintf(stderr, "a child showed no frame\n");
            return 1;
        }
        gameStart.push_back(g.ms);
        bareStart.push_back(b.ms);
        menuChildPeak = std::max(menuChildPeak, g.peakKilobytes);
        bareStartPeak = std::max(bareStartPeak, b.peakKilobytes);
    }
    // Frames: the bare program's clear, quad and swap; the game's drive.
    const ChildRun bareFrames = RunChild({bare, "--frames", "600"}, STDOUT_FILENO, "bare frames");
    double bareFps = 0.0, bareMean = 0.0, bareP99 = 0.0, barePeakMb = 0.0;
    for (const std::string& line : bareFrames.lines)
        std::sscanf(line.c_str(), "bare frames: %lf fps, mean %lf ms, p99 %lf ms, peak %lf MB", &bareFps,
                    &bareMean, &bareP99, &barePeakMb);
    const ChildRun bareIdle =
        RunChild({bare, "--idle", std::to_string(idleSeconds)}, STDOUT_FILENO, "bare idle");
    double bareIdlePercent = 0.0;
    for (const std::string& line : bareIdle.lines)
        std::sscanf(line.c_str(), "bare idle: %lf", &bareIdlePercent);
    // The game's menu standing idle, in a child of its own so nothing else counts.
    const ChildRun menuIdle =
        RunChild({self, "--menu-idle-child", std::to_string(idleSeconds)}, STDOUT_FILENO, "menu idle");
    double menuIdlePercent = 0.0;
    for (const std::string& line : menuIdle.lines)
        std::sscanf(line.c_str(), "menu idle: %lf", &menuIdlePercent);
    const std::optional<DriveFigures> drive = Drive(look, country, route, driveFrames);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    if (!drive) {
        std::fprintf(stderr, "the autopilot never drove\n");
        return 1;
    }
    const double mb = 1.0 / 1024.0;
    const double bareMb = static_cast<double>(std::max(bareFrames.peakKilobytes, bareStartPeak)) * mb;
    std::printf("window bench at %s, drive of route %d of country %d, %zu frames\n", look.Describe().c_str(),
                route, country, drive->frames);
    std::printf("%-44s %14s %14s %8s\n", "figure", "game", "bare", "ratio");
    std::printf("%-44s %11.1f ms %11.1f ms %7.2fx\n", "exec to first frame (median of runs)",
                Median(gameStart), Median(bareStart), Median(gameStart) / Median(bareStart));
    std::printf("%-44s %10.1f fps %10.1f fps %7.2fx\n", "busiest 60 frames of the drive", drive->busiestFps,
                bareFps, drive->busiestFps / bareFps);
    std::printf("%-44s %11.2f ms %11.2f ms %7.2fx\n", "p99 frame in the busiest 60 frames", drive->busiestP99,
                bareP99, drive->busiestP99 / bareP99);
    std::printf("%-44s %10.1f fps %14s\n", "the whole drive timed", drive->fps, "");
    std::printf("%-44s %11.2f ms %14s\n", "p99 frame over the whole drive", drive->p99, "");
    std::printf("%-44s %11.2f ms %14s\n", "CPU per driven frame (both cores)", drive->cpuMs, "");
    std::printf("%-44s %11.1f MB %11.1f MB %+7.1f MB\n", "peak memory in the menu (its own process)",
                static_cast<double>(menuChildPeak) * mb, bareMb,
                static_cast<double>(menuChildPeak) * mb - bareMb);
    std::printf("%-44s %11.1f MB %11.1f MB %+7.1f MB\n", "peak memory while driving",
                static_cast<double>(drive->peakKilobytes) * mb, bareMb,
                static_cast<double>(drive->peakKilobytes) * mb - bareMb);
    // A high-water mark: where it was reached before the drive began, the drive added nothing to it.
    std::printf("%-44s %11.1f MB %11.1f MB %+7.1f MB\n", "  the same process before the drive began",
                static_cast<double>(drive->menuPeakKilobytes) * mb, bareMb,
                static_cast<double>(drive->menuPeakKilobytes) * mb - bareMb);
    if (drive->drivePeakKilobytes > 0)
        std::printf("%-44s %11.1f MB %11.1f MB %+7.1f MB\n", "  the drive's own, from its first frame",
                    static_cast<double>(drive->drivePeakKilobytes) * mb, bareMb,
                    static_cast<double>(drive->drivePeakKilobytes) * mb - bareMb);
    std::printf("%-44s %12.2f %% %12.2f %%\n", "idle CPU in the menu (one core)", menuIdlePercent,
                bareIdlePercent);
    return 0;
}

/// The child for the menu's idle CPU: the real main menu, still, for `seconds` after a second's start.
int MenuIdleChild(double seconds) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    if (!content) return 1;
    Application app(ApplicationOptions{7, false, true});
    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return 1;
    // The menu's music plays as in the game.
    DeferredSound sound;
    WindowOptions options;
    options.vsync = false;
    options.afterStep = [&] { sound.AfterStep(app); };
    const Clock::time_point begin = Clock::now();
    double cpuStart = -1.0;
    options.stopRequested = [&] {
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        if (cpuStart < 0.0 && elapsed >= 1.0) cpuStart = CpuSeconds();
        return elapsed >= seconds + 1.0;
    };
    const int status = RunWindowed(app, options);
    std::printf("menu idle: %.2f %% of one core\n", 100.0 * (CpuSeconds() - cpuStart) / seconds);
    return status;
}

/// Keeps this process and its children to the first `cores` processors it may use.
bool PinToCores(int cores) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), ++taken;
    return taken == cores && sched_setaffinity(0, sizeof chosen, &chosen) == 0;
}

} // namespace
} // namespace citybus

int main(int argc, char** argv) {
    citybus::UseOneHeapArena(); // as the game does, so the drive's memory is the game's
    int boxes = 1000, frames = 600, runs = 10;
    citybus::Look look;
    int country = 2, route = 1, driveFrames = 0;
    double idleSeconds = 10.0;
    std::string mode = "all";
    std::string screenshot;
    std::string frameLog;
    std::string baseline;
    citybus::Leave leave;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--first-frame-child") return citybus::FirstFrameChild();
        if (arg == "--menu-idle-child") return citybus::MenuIdleChild(std::atof(next));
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
        else if (arg == "--frame-log")
            frameLog = next, ++i;
        else if (arg == "--country")
            country = std::atoi(next), ++i;
        else if (arg == "--drive-frames")
            driveFrames = std::atoi(next), ++i;
        else if (arg == "--render-scale")
            look.renderScale = static_cast<float>(std::atof(next)), ++i;
        else if (arg == "--antialiasing")
            look.antialiasing = std::atoi(next), ++i;
        else if (arg == "--route")
            route = std::atoi(next), ++i;
        else if (arg == "--no-sound")
            look.sound = false;
        else if (arg == "--no-ui")
            leave.ui = true;
        else if (arg == "--no-minimap")
            leave.minimap = true;
        else if (arg == "--size") {
            std::sscanf(next, "%dx%d", &look.width, &look.height);
            ++i;
        } else if (arg == "--mode")
            mode = next, ++i;
        else if (arg == "--cores") {
            if (!citybus::PinToCores(std::atoi(next))) {
                std::fprintf(stderr, "cannot pin to %s cores\n", next);
                return 2;
            }
            ++i;
        } else if (arg == "--runs")
            runs = std::atoi(next), ++i;
        else if (arg == "--baseline")
            baseline = next, ++i;
        else {
            std::fprintf(
                stderr,
                "usage: window_bench [--mode report|start|all|fps|first-frame|game-first-frame|idle|game] "
                "[--cores N] [--runs N] [--baseline GAME] [--boxes N] [--frames N] "
                "[--size WxH] [--shadows|--no-shadows] [--render-scale S] [--antialiasing N] "
                "[--idle-seconds S] "
                "[--screenshot PNG] [--frame-log FILE] "
                "[--no-ui] [--no-minimap] [--no-sound] [--country N] [--route N] [--drive-frames N]\n");
            return 2;
        }
    }
    if (mode == "report")
        return citybus::Report(argv[0], look, country, route, driveFrames > 0 ? driveFrames : 1200, runs,
                               idleSeconds);
    if (mode == "start") return citybus::Start(argv[0], baseline, runs);
    int status = 0;
    if (mode == "all" || mode == "first-frame") status |= citybus::FirstFrame(argv[0], runs);
    if (mode == "all" || mode == "game-first-frame") {
        const std::string self = argv[0];
        const std::string game = self.substr(0, self.find_last_of('/') + 1) + "../app/citybus";
        status |= citybus::GameFirstFrame(game, runs);
    }
    if (mode == "all" || mode == "fps") status |= citybus::FrameRate(boxes, frames, look, screenshot, leave);
    if (mode == "all" || mode == "game")
        status |= citybus::GameFrameRate(look, country, route, driveFrames, frameLog);
    if (mode == "all" || mode == "idle") status |= citybus::Idle(idleSeconds);
    return status;
}
