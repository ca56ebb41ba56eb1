// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Resident memory around a big result page in the real window (offscreen):
// before it, with its 20,000 rows listed, and after a search whose 4 rows
// replace them. A long-running program should give back what a big page
// took once the page is gone. The searches run as the program's do, their
// pages read on a thread of their own, against a loopback site that runs in
// a process of its own, so that its copies of the pages are not counted.
//
//   QT_QPA_PLATFORM=offscreen memory_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "app/main_window.h"
#include "app/qt_window_parts.h"
#include "app/result_model.h"
#include "resident_memory.h"
#include "search/program_state.h"
#include "search/result_pages.h"
#include "search/result_search.h"
#include "synthetic_result_page.h"
#include "test_site.h"
#include "web/curl_session.h"

namespace {

constexpr int big_page_rows = 20000;
constexpr int small_page_rows = 4;
// About 500 bytes a result: the big page comes to about 10 MB.
constexpr std::size_t padding_per_row = 400;
constexpr int give_up_milliseconds = 30000;
constexpr const char* big_keyword = "big";

// The site's address, set in main before anything else starts.
std::string site_root;

// Forks the site's process, which serves the big page for `big_keyword`'s
// first result page and the small page for any other, until this process has ended (its
// end of the pipe then reads as closed). Called while this process has only
// one thread. The site's address, or empty when it could not start.
std::string start_site_process() {
    int to_site[2];
    int from_site[2];
    if (pipe(to_site) != 0 || pipe(from_site) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(to_site[1]);
        close(from_site[0]);
        const std::string big = synthetic_result_page(big_page_rows, padding_per_row);
        const std::string small = synthetic_result_page(small_page_rows, padding_per_row);
        const std::string big_target = result_page_address(Text(), Text(big_keyword), 1).str();
        test_site::TestSite site([&](const test_site::Request& request) {
            return test_site::page(request.target == big_target ? big : small);
        });
        site.start();
        const std::string root = site.url("");
        if (write(from_site[1], root.data(), root.size()) != static_cast<ssize_t>(root.size())) {
            std::_Exit(1);
        }
        close(from_site[1]);
        char ignored = 0;
        while (read(to_site[0], &ignored, 1) > 0) {
        }
        std::_Exit(0);
    }
    close(to_site[0]);
    close(from_site[1]);
    // to_site[1] stays open, unused, for as long as this process lives.
    char address[128] = {};
    const ssize_t length = read(from_site[0], address, sizeof address - 1);
    close(from_site[0]);
    return length > 0 ? std::string(address, static_cast<std::size_t>(length)) : std::string();
}

struct Fixture {
    Fixture() {
        search = std::make_unique<ResultSearch>(
            operations.view(), operations.scheduler(), state,
            SearchSite{.roots = {Text(site_root)}, .definition = {}});
        window.show_centred();
    }

    // Runs a search for `keyword` as a click does, with the window's thread
    // in its event loop until the rows are shown and the thread that read the
    // page has ended, the program's own steps after the reading included.
    // False when that is not over within the time allowed or the list does
    // not hold `rows` rows then.
    bool search_for(const char* keyword, int rows) {
        QEventLoop loop;
        const auto over = [&] {
            if (threads_running == 0 && window.results().rowCount() == rows) loop.quit();
        };
        const QAbstractItemModel& model = window.results();
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &loop, over);
        QObject::connect(&model, &QAbstractItemModel::modelReset, &loop, over);
        thread_ended = over;
        search->search(Text(keyword));
        QTimer::singleShot(give_up_milliseconds, &loop, [&] { loop.exit(1); });
        const bool in_time = loop.exec() == 0;
        thread_ended = nullptr;
        // The rows shown are painted before anything is measured.
        QApplication::processEvents();
        return in_time && window.results().rowCount() == rows;
    }

    // The thread starter that the window operations use: a thread that tells
    // the window's thread when its run is over, so that the memory is
    // measured after the reading has let go of it.
    std::thread start_thread_telling_its_end(std::function<void()> run) {
        // Counted once it has started; its end is told to this thread, after
        // this call.
        std::thread thread([this, run = std::move(run)] {
            run();
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    --threads_running;
                    if (thread_ended) thread_ended();
                },
                Qt::QueuedConnection);
        });
        ++threads_running;
        return thread;
    }

    MainWindow window;
    // Window's thread only.
    int threads_running = 0;
    std::function<void()> thread_ended;
    QtWindowParts operations{
        window, [](const QString&) {},
        [this](std::function<void()> run) { return start_thread_telling_its_end(std::move(run)); }};
    ProgramState state;
    std::unique_ptr<ResultSearch> search;
};

// The window and site of every repetition, with the resident memory that
// stood before the first big page: each repetition's figures are measured
// against that, so memory that builds up from one big page to the next shows.
struct Baseline {
    // A small search first, so that what any search sets up once is in place
    // before the measuring starts.
    Baseline()
        : ready(fixture.search_for("small", small_page_rows)),
          resident_before(static_cast<double>(resident_bytes())) {}

    Fixture fixture;
    bool ready = false;
    double resident_before = 0;
};

Baseline& baseline() {
    static Baseline instance;
    return instance;
}

void BM_ResidentAroundBigPage(benchmark::State& state) {
    Baseline& start = baseline();
    if (!start.ready) {
        state.SkipWithError("the first small page's rows were not shown");
        return;
    }
    Fixture& f = start.fixture;
    double with = 0;
    double after = 0;
    for (auto _ : state) {
        if (!f.search_for(big_keyword, big_page_rows)) {
            state.SkipWithError("the big page's rows were not shown");
            return;
        }
        with = static_cast<double>(resident_bytes());
        if (!f.search_for("small", small_page_rows)) {
            state.SkipWithError("the small page's rows did not replace the big page's");
            return;
        }
        after = static_cast<double>(resident_bytes());
    }
    state.counters["resident_before"] = start.resident_before;
    state.counters["resident_with_big_page"] = with;
    state.counters["resident_after"] = after;
    state.counters["resident_kept"] = after - start.resident_before;
}

BENCHMARK(BM_ResidentAroundBigPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    site_root = start_site_process();
    if (site_root.empty()) {
        std::fputs("memory_bench: the loopback site did not start\n", stderr);
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    init_web();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(nullptr);
    std::_Exit(0);
}
