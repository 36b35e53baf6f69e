// The real game on the real host and scenes, drawn by SDL's software renderer off screen: the
// cold start to the first frame and to the main menu, then a level of each chosen mode entered
// as the map enters one (through the loading scene): how long it takes to be ready, and the
// frame time of the step, the draw list and the drawing, medians over the measured frames
// after the level has run a while (the renderer drawing only what changed since the frame before,
// and again with every frame drawn whole, its worst case: as while the camera pans); memory in a
// level and after levels in a row. Each figure is printed beside the goal it is held to.
//
//   LevelBench [--size WxH] [--modes 0,1,...,10] [--frames N] [--settle SECONDS] [--levels N]
//
// Progress and caches go to a fresh folder under /tmp, so every run starts as a new player
// (tutorials are marked done, so a level is measured as it plays, not under a tutorial card).
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/LevelJump.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/state/GlobalVariables.h"
#include "platform/headless/input/ScriptedInput.h"
#include "platform/sdl/video/SdlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The time this thread has run, in ms: on a shared machine the clock on the wall also counts the
// slices other programs take, which here are far longer than a frame.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Starts the peak of resident memory (VmHWM) again from what is resident now, so that a level's
// own peak can be read at its end; false where the kernel does not offer it.
bool ResetPeakMemory() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out.flush());
}

// Resident memory now and at its peak, in MB.
double ProcStatusMb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return 0;
}

const char* ModeName(int mode) {
    static const char* names[] = {"Classic",     "Time Attack",  "Picture Search", "Silhouettes",
                                  "Scrambled Words", "Night Mode", "Picture Parts", "Find The Difference",
                                  "Mosaic",      "Memory Game",  "Story"};
    return mode >= 0 && mode <= 10 ? names[mode] : "?";
}

void MarkTutorialsDone() {
    using GV = game::GlobalVariables;
    for (bool* b : {&GV::state.tutorials.tutorialCompletedRegular, &GV::state.tutorials.tutorialCompletedTimeAttack, &GV::state.tutorials.tutorialCompletedPictures,
                    &GV::state.tutorials.tutorialCompletedSilhouettes, &GV::state.tutorials.tutorialCompletedAnagram, &GV::state.tutorials.tutorialCompletedFlashlight,
                    &GV::state.tutorials.tutorialCompletedSceneParts, &GV::state.tutorials.tutorialCompletedFindTheDifference,
                    &GV::state.tutorials.tutorialCompletedMosaicGame, &GV::state.tutorials.tutorialCompletedMemoryGame})
        *b = true;
}

struct Options {
    int width = 1280, height = 720;
    // Every mode, the story levels last.
    std::vector<int> modes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int frames = 600;
    double settle = 4;
    int levels = 0;  // levels in a row for the memory row; 0 leaves it out
    bool dump = false;  // print each level's last draw list
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        ++i;
        if (a == "--size") {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (a == "--modes") {
            o.modes.clear();
            for (const char* p = v; *p;) {
                o.modes.push_back(std::atoi(p));
                while (*p && *p != ',') ++p;
                if (*p == ',') ++p;
            }
        } else if (a == "--frames") {
            o.frames = std::max(1, std::atoi(v));
        } else if (a == "--settle") {
            o.settle = std::atof(v);
        } else if (a == "--dump") {
            o.dump = std::atoi(v) != 0;
        } else if (a == "--levels") {
            o.levels = std::max(0, std::atoi(v));
        } else {
            return false;
        }
    }
    return true;
}

class Run {
public:
    explicit Run(const Options& o) : o_(o) {
        input_.SetScreen(o.width, o.height);
    }

    void Boot() {
        // The real mixer on the dummy driver: the music and effects take the memory and start-up time
        // they take in a window.
        host_ = std::make_unique<app::GameHost>(app::GameHost::Options{.headless = true, .mixerWhenHeadless = true});
        host_->engine().SetInputBackend(&input_);
        renderer_ = engine::SdlRenderer::CreateOffscreen(o_.width, o_.height);
        host_->Start();
        Frame(1.0 / 60.0);
        firstFrameMs_ = Ms(kProcessStart, Clock::now());
        firstFrameCpuMs_ = CpuMs();
        // On to the main menu at the pace of the clock, as the window's loop runs.
        auto last = Clock::now();
        while (SceneName() != "MainMenu" && Ms(kProcessStart, Clock::now()) < 30000) {
            const auto now = Clock::now();
            Frame(std::min(0.1, Ms(last, now) / 1000.0));
            last = now;
        }
        Frame(1.0 / 60.0);
        mainMenuMs_ = Ms(kProcessStart, Clock::now());
        mainMenuCpuMs_ = CpuMs();
        for (int i = 0; i < 60; ++i) Frame(1.0 / 60.0);  // let the menu settle
        MarkTutorialsDone();
    }

    struct LevelFigures {
        double readyMs = 0, readyCpuMs = 0;
        double frameMs = 0, stepMs = 0, listMs = 0, drawMs = 0;
        double wholeMs = 0, wholeDrawMs = 0;  // every frame drawn whole, as while the camera pans
        double rssMb = 0;
        double peakMb = 0;  // from the map's call for the level to its last frame measured
    };

    LevelFigures Level(int mode, int frames, double settle) {
        LevelFigures f;
        peakBefore_ = std::max(peakBefore_, ProcStatusMb("VmHWM"));
        ResetPeakMemory();
        app::JumpToLevel(host_->engine(), mode, 1);
        // The loading scene's frames, until the level is the active scene: time from the start
        // of the frame that builds it to the end of the first frame drawn after it started.
        for (int guard = 0; guard < 6000; ++guard) {
            const auto start = Clock::now();
            const double cpu = CpuMs();
            Frame(1.0 / 60.0);
            if (SceneName() == "Level") {
                Frame(1.0 / 60.0);
                f.readyMs = Ms(start, Clock::now());
                f.readyCpuMs = CpuMs() - cpu;
                break;
            }
        }
        for (int i = 0; i < static_cast<int>(settle * 60); ++i) Frame(1.0 / 60.0);
        std::vector<double> step, list, draw, total;
        for (int i = 0; i < frames; ++i) {
            const auto t = MeasuredFrame();
            step.push_back(t[1] - t[0]);
            list.push_back(t[2] - t[1]);
            draw.push_back(t[3] - t[2]);
            total.push_back(t[3] - t[0]);
        }
        f.frameMs = Median(total);
        f.stepMs = Median(step);
        f.listMs = Median(list);
        f.drawMs = Median(draw);
        // The worst case of drawing only what changed: everything changed.
        std::vector<double> wholeTotal, wholeDraw;
        for (int i = 0; i < frames; ++i) {
            const auto t = MeasuredFrame(true);
            wholeDraw.push_back(t[3] - t[2]);
            wholeTotal.push_back(t[3] - t[0]);
        }
        f.wholeMs = Median(wholeTotal);
        f.wholeDrawMs = Median(wholeDraw);
        f.rssMb = ProcStatusMb("VmRSS");
        f.peakMb = ProcStatusMb("VmHWM");
        peakBefore_ = std::max(peakBefore_, f.peakMb);
        if (o_.dump) {
            Dump();
            std::printf("  frames (ms):");
            for (double t : total) std::printf(" %.1f", t);
            std::printf("\n");
        }
        return f;
    }

    void Shutdown() {
        host_->engine().ApplicationQuit();
        renderer_.reset();
        host_.reset();
    }

    double firstFrameMs() const { return firstFrameMs_; }
    // The start-up's peak and every level's, the largest.
    double wholeRunPeakMb() const { return std::max(peakBefore_, ProcStatusMb("VmHWM")); }
    double mainMenuMs() const { return mainMenuMs_; }
    double firstFrameCpuMs() const { return firstFrameCpuMs_; }
    double mainMenuCpuMs() const { return mainMenuCpuMs_; }

private:
    // One measured frame, apart so that an instruction count can be limited to these frames
    // (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
    [[gnu::noinline]] std::array<double, 4> MeasuredFrame(bool whole = false) {
        std::array<double, 4> t{};
        if (whole) renderer_->RedrawAll();
        t[0] = CpuMs();
        host_->engine().Step(1.0 / 60.0);
        t[1] = CpuMs();
        renderer_->renderSystem().BuildFrame(host_->engine(), o_.width, o_.height, list_);
        t[2] = CpuMs();
        renderer_->Execute(list_);
        t[3] = CpuMs();
        return t;
    }
    void Frame(double dt) {
        host_->engine().Step(dt);
        renderer_->RenderFrame(host_->engine());
    }
    // What a frame asks to draw: each batch's picture, area on the target, blend and tint.
    void Dump() const {
        static const char* kinds[] = {"target", "fill", "clip", "triangles"};
        for (const auto& c : list_.commands()) {
            std::printf("  %-9s", kinds[static_cast<int>(c.kind)]);
            if (c.kind == engine::DrawList::Kind::Triangles) {
                if (c.texture) std::printf(" %s %dx%d", c.texture->name().c_str(), c.texture->width(), c.texture->height());
                if (c.quad) {
                    const auto& tl = list_.vertices()[c.firstVertex];
                    const auto& br = list_.vertices()[c.firstVertex + 2];
                    std::printf(" quad %.0f,%.0f %.0fx%.0f alpha %d", tl.x, tl.y, br.x - tl.x, br.y - tl.y, tl.color.a);
                } else {
                    std::printf(" %u triangles", c.indexCount / 3);
                }
                std::printf(" blend %d", static_cast<int>(c.blend));
            } else if (c.kind != engine::DrawList::Kind::SetTarget) {
                std::printf(" %d,%d %dx%d", c.rect.x, c.rect.y, c.rect.width, c.rect.height);
            }
            std::printf("\n");
        }
    }
    std::string SceneName() const {
        const engine::Scene* s = host_->engine().activeScene();
        return s ? s->name() : std::string();
    }

    const Options& o_;
    engine::ScriptedInput input_;
    std::unique_ptr<app::GameHost> host_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::DrawList list_;
    double firstFrameMs_ = 0, mainMenuMs_ = 0, firstFrameCpuMs_ = 0, mainMenuCpuMs_ = 0;
    double peakBefore_ = 0;  // the largest peak of resident memory before the last reset
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: LevelBench [--size WxH] [--modes 0,1,...,10] [--frames N] [--settle S] [--levels N]\n");
        return 2;
    }
    // A new player each run, and nothing of the desktop's own.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("seekscape-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetEnabled(false);

    const bool fullHd = o.width * o.height > 1280 * 720;
    const double frameGoal = fullHd ? 4 : 2;
    {
        Run run(o);
        run.Boot();
        std::printf("Seekscape level bench, %d x %d, SDL software renderer, %d frames after %.0f s in the level\n\n",
                    o.width, o.height, o.frames, o.settle);
        std::printf("Frame figures are the main thread's processor time (medians); start-up and level-ready\n"
                    "figures are on the wall clock, with that thread's processor time beside them.\n\n");
        std::printf("%-40s %10s %10s\n", "what", "measured", "goal");
        std::printf("%-40s %8.0f ms %7.0f ms   (processor %.0f ms)\n", "cold start to the first frame",
                    run.firstFrameMs(), 300.0, run.firstFrameCpuMs());
        std::printf("%-40s %8.0f ms %7.0f ms   (processor %.0f ms)\n", "to the main menu", run.mainMenuMs(),
                    1530.0 + 300.0, run.mainMenuCpuMs());
        double peak = 0;
        for (int mode : o.modes) {
            const auto f = run.Level(mode, o.frames, o.settle);
            peak = std::max(peak, f.peakMb);
            std::printf("%-40s %8.0f ms %7.0f ms   (processor %.0f ms)\n",
                        (std::string(ModeName(mode)) + ": level ready").c_str(), f.readyMs, 150.0, f.readyCpuMs);
            std::printf("%-40s %8.2f ms %7.1f ms   (step %.3f, draw list %.2f, drawing %.2f)\n",
                        (std::string(ModeName(mode)) + ": level frame").c_str(), f.frameMs, frameGoal, f.stepMs,
                        f.listMs, f.drawMs);
            // The goal is for the frame as it plays; a frame drawn whole is printed beside it to be
            // read against it, not held to it.
            std::printf("%-40s %8.2f ms %10s   (drawing %.2f; worst case, not a goal)\n",
                        (std::string(ModeName(mode)) + ": level frame drawn whole").c_str(), f.wholeMs, "-",
                        f.wholeDrawMs);
            std::printf("%-40s %8.3f ms %7.1f ms\n", (std::string(ModeName(mode)) + ": engine step").c_str(), f.stepMs,
                        0.1);
            std::printf("%-40s %8.0f MB %7.0f MB\n", (std::string(ModeName(mode)) + ": peak memory").c_str(), f.peakMb,
                        150.0);
        }
        std::printf("%-40s %8.0f MB %7.0f MB\n", "peak memory in a level", peak, 150.0);
        std::printf("%-40s %8.0f MB %10s   (start-up and every level together)\n", "peak memory of the whole run",
                    run.wholeRunPeakMb(), "-");
        if (o.levels > 0) {
            std::printf("\nmemory after each of %d levels in a row (MB):", o.levels);
            for (int i = 0; i < o.levels; ++i) {
                const int mode = o.modes[static_cast<size_t>(i) % o.modes.size()];
                const auto f = run.Level(mode, 10, 1);
                std::printf(" %.0f", f.rssMb);
                std::fflush(stdout);
            }
            std::printf("   (goal: flat, <= 150)\n");
        }
        run.Shutdown();
    }
    std::filesystem::remove_all(home);
    return 0;
}
