// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// From launch to the window shown: the real program, started as a process
// against a loopback notice page that answers at once, beside the floor that
// any program on its dependencies stands on: a Qt program that shows the same
// controls after setting up libcurl and opening one ICU converter, and does
// nothing else (dependency_floor_window). For information also beside the
// same controls shown by Qt alone (reference_window) and the least Qt
// program that shows a window of the same size (bare_window). Also the
// program with a full history of searched keywords (the memory on, 100
// keywords of the longest kind) beside the same program with the memory off,
// launched in turns so that both see the same machine. And the program with
// a site definition chosen (the demo's, among 600 others in its folder)
// beside the built-in site, in turns too. A
// probe loaded into each (startup_probe) says when the first window has been
// painted and how much memory was resident then (counter resident_bytes).
//
//   startup_bench    (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo_pages.h"
#include "test_site.h"

extern char** environ;

namespace {

constexpr int probe_descriptor = 100;
constexpr int give_up_milliseconds = 10000;

struct Site {
    Site()
        : server([this](const test_site::Request& request) {
              if (request.target == "/notice") ++notices;
              return test_site::page(demo_pages::notice_page(server.url(""), "1.5"));
          }) {
        server.start();
    }
    test_site::TestSite server;
    std::atomic<int> notices{0};
};

Site& site() {
    static Site instance;
    return instance;
}

struct Shown {
    double seconds = -1;  // from launch; negative when the window never came
    double resident_bytes = 0;
};

// The probe's line: "shown" and the resident bytes.
bool read_probe_line(int descriptor, Shown& shown) {
    char line[64] = {};
    const ssize_t length = read(descriptor, line, sizeof line - 1);
    if (length <= 0 || std::strncmp(line, "shown ", 6) != 0) return false;
    shown.resident_bytes = std::strtod(line + 6, nullptr);
    return true;
}

// Starts `program` with the probe and waits for its line; `extra` goes into
// its environment.
Shown launch_until_shown(const char* program, const std::vector<std::string>& extra = {}) {
    Shown shown;
    int channel[2];
    if (pipe(channel) != 0) return shown;

    std::vector<std::string> settings = {
        std::string("LD_PRELOAD=") + CHENGLAN_STARTUP_PROBE,
        "CHENGLAN_PROBE_FD=" + std::to_string(probe_descriptor),
        "CHENGLAN_NOTICE_URL=" + site().server.url("/notice"),
        "CHENGLAN_SEARCH_ROOT=" + site().server.url("/"),
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    settings.push_back(std::string("QT_QPA_PLATFORM=") + (platform ? platform : "offscreen"));
    settings.insert(settings.end(), extra.begin(), extra.end());
    std::vector<char*> environment;
    for (auto& setting : settings) environment.push_back(setting.data());
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name(*entry);
        if (!name.starts_with("LD_PRELOAD=") && !name.starts_with("QT_QPA_PLATFORM=") &&
            !name.starts_with("CHENGLAN_") && !name.starts_with("XDG_CONFIG_HOME=") &&
            !name.starts_with("XDG_STATE_HOME=") && !name.starts_with("XDG_DATA_HOME=")) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], probe_descriptor);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    // Qt's notes about the session (no runtime folder and the like) are not results.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* arguments[] = {const_cast<char*>(program), nullptr};

    const auto launched = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        return shown;
    }

    pollfd ready{channel[0], POLLIN, 0};
    const bool answered = poll(&ready, 1, give_up_milliseconds) == 1;
    const auto answered_at = std::chrono::steady_clock::now();
    if (answered && read_probe_line(channel[0], shown)) {
        shown.seconds = std::chrono::duration<double>(answered_at - launched).count();
    } else {
        kill(child, SIGKILL);
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return shown;
}

void measure_start_up(benchmark::State& state, const char* program, bool reads_notice) {
    double resident_bytes = 0;
    for (auto _ : state) {
        const int notices_before = site().notices;
        const Shown shown = launch_until_shown(program);
        if (shown.seconds < 0) {
            state.SkipWithError("the window was never shown");
            return;
        }
        if (reads_notice && site().notices == notices_before) {
            state.SkipWithError("the program showed its window without reading the notice page");
            return;
        }
        state.SetIterationTime(shown.seconds);
        resident_bytes += shown.resident_bytes;
    }
    state.counters["resident_bytes"] =
        benchmark::Counter(resident_bytes, benchmark::Counter::kAvgIterations);
}

void BM_StartUpToWindowShown(benchmark::State& state) {
    measure_start_up(state, CHENGLAN_PROGRAM, true);
}

void BM_StartUpDependencyFloor(benchmark::State& state) {
    measure_start_up(state, CHENGLAN_DEPENDENCY_FLOOR_WINDOW, false);
}

void BM_StartUpReferenceWindow(benchmark::State& state) {
    measure_start_up(state, CHENGLAN_REFERENCE_WINDOW, false);
}

void BM_StartUpBareQtWindow(benchmark::State& state) {
    measure_start_up(state, CHENGLAN_BARE_WINDOW, false);
}

// A home of its own: settings that turn the memory on or leave it off, and
// a history of 100 keywords of 2048 bytes each (the most it holds).
struct Home {
    explicit Home(bool history) {
        char name[] = "/tmp/chenglan-bench-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        root = name;
        const std::string config = root + "/config/chenglan";
        const std::string state = root + "/state/chenglan";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(state);
        write(config + "/chenglan.conf", history ? "history=on\n" : "history=off\n");
        std::string keywords;
        for (int i = 0; i < 100; ++i) {
            keywords += std::to_string(i) + std::string(2040, 'k') + "\n";
        }
        if (history) write(state + "/history", keywords);
    }
    ~Home() {
        if (!root.empty()) std::filesystem::remove_all(root);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    [[nodiscard]] std::vector<std::string> environment() const {
        return {"XDG_CONFIG_HOME=" + root + "/config", "XDG_STATE_HOME=" + root + "/state"};
    }

    std::string root;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The program launched in turns with two environments, so that neither
// always goes first and both see the same machine. The time is the first's;
// the counters give both medians, named `first` and `second`, and their ratio.
void measure_in_turns(benchmark::State& state, const std::vector<std::string>& first_environment,
                      const std::vector<std::string>& second_environment, const char* first,
                      const char* second) {
    std::vector<double> first_seconds;
    std::vector<double> second_seconds;
    for (auto _ : state) {
        const bool first_goes_first = first_seconds.size() % 2 == 0;
        Shown shown[2];
        for (int turn = 0; turn < 2; ++turn) {
            const bool is_first = (turn == 0) == first_goes_first;
            shown[is_first ? 0 : 1] = launch_until_shown(
                CHENGLAN_PROGRAM, is_first ? first_environment : second_environment);
        }
        if (shown[0].seconds < 0 || shown[1].seconds < 0) {
            state.SkipWithError("the window was never shown");
            return;
        }
        first_seconds.push_back(shown[0].seconds);
        second_seconds.push_back(shown[1].seconds);
        state.SetIterationTime(shown[0].seconds);
    }
    const double first_median = median(first_seconds);
    const double second_median = median(second_seconds);
    state.counters[first] = first_median * 1000;
    state.counters[second] = second_median * 1000;
    state.counters["ratio"] = second_median > 0 ? first_median / second_median : 0;
}

// The program with a full history against the same with the memory off.
void BM_StartUpFullHistoryAgainstNone(benchmark::State& state) {
    const Home with(true);
    const Home without(false);
    measure_in_turns(state, with.environment(), without.environment(), "with_history_ms",
                     "without_ms");
}

// A home whose settings file holds `settings`, with a folder of definitions:
// 600 of other ids, each the demo's own text under another id, named to come
// before the demo's, which the start must find among them.
struct SitesHome {
    explicit SitesHome(const std::string& settings) {
        char name[] = "/tmp/chenglan-bench-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        root = name;
        const std::string config = root + "/config/chenglan";
        const std::string sites = root + "/data/chenglan/sites";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(sites);
        Home::write(config + "/chenglan.conf", settings);
        std::ifstream demo(CHENGLAN_DEMO_DEFINITION, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(demo), {}};
        Home::write(sites + "/demo-table.yml", text);
        for (int i = 0; i < 600; ++i) {
            const std::string id = "a-site-" + std::to_string(1000 + i);
            std::string other = text;
            for (std::size_t at = other.find("demo-table"); at != std::string::npos;
                 at = other.find("demo-table", at + id.size())) {
                other.replace(at, std::strlen("demo-table"), id);
            }
            Home::write(sites + "/" + id + ".yml", other);
        }
    }
    ~SitesHome() {
        if (!root.empty()) std::filesystem::remove_all(root);
    }
    SitesHome(const SitesHome&) = delete;
    SitesHome& operator=(const SitesHome&) = delete;

    [[nodiscard]] std::vector<std::string> environment() const {
        return {"XDG_CONFIG_HOME=" + root + "/config", "XDG_STATE_HOME=" + root + "/state",
                "XDG_DATA_HOME=" + root + "/data"};
    }

    std::string root;
};

// The program with the demo's site chosen against the built-in site.
void BM_StartUpChosenSiteAgainstBuiltIn(benchmark::State& state) {
    const SitesHome chosen("site=demo-table\n");
    const SitesHome built_in("");
    measure_in_turns(state, chosen.environment(), built_in.environment(), "chosen_site_ms",
                     "built_in_ms");
}

BENCHMARK(BM_StartUpChosenSiteAgainstBuiltIn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_StartUpFullHistoryAgainstNone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_StartUpToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartUpDependencyFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_StartUpReferenceWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_StartUpBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
