// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program against a loopback demo site that answers after random
// delays, flooded with searches, paging clicks and double-clicks as fast as
// the window takes them, then closed while pages are still being read.
// After every turn it checks that the list holds whole pages of one search,
// and that the status speaks of the rows shown. Started by the stress test.
//
//   stress_probe [seed]
//
// Prints "stress searches S pages P double-clicks D hand-offs H statuses N
// labels L" (L: page labels checked against the rows) and ends through the
// program's own exit path with code 0, or prints "violation: ..." to stderr
// and ends with code 1.

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/result_view.h"
#include "demo_pages.h"
#include "recording_operations.h"
#include "search/entry_points.h"
#include "search/texts.h"
#include "test_site.h"
#include "text/text_ops.h"
#include "web/curl_session.h"

namespace {

constexpr int clicks_per_kind = 200;

[[noreturn]] void violation(const std::string& what) {
    std::fprintf(stderr, "violation: %s\n", what.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

// The demo site, slowed by a seeded random delay of 0-50 ms per request.
class SlowSite {
  public:
    explicit SlowSite(unsigned seed) : random_(seed) { site_.start(); }
    [[nodiscard]] std::string root() const { return site_.url(""); }

  private:
    test_site::Reply serve(const test_site::Request& request) {
        int delay = 0;
        {
            const std::lock_guard lock(mutex_);
            delay = std::uniform_int_distribution<int>(0, 50)(random_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        std::string body = demo_pages::page_for(site_.url(""), request.target, "1.5");
        if (body.empty()) return test_site::page("not here", 404);
        return test_site::page(std::move(body));
    }

    std::mutex mutex_;
    std::mt19937 random_;
    test_site::TestSite site_{[this](const test_site::Request& request) { return serve(request); }};
};

MainWindow* main_window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget)) return window;
    }
    return nullptr;
}

// N, when `text` is `before` N `after` with N written as the program writes
// numbers.
std::optional<int> number_between(const Text& text, const Text& before, const Text& after) {
    const std::string_view view = text.view();
    if (!view.starts_with(before.view()) || !view.ends_with(after.view()) ||
        view.size() <= before.size() + after.size()) {
        return std::nullopt;
    }
    const int number =
        to_int(Text(view.substr(before.size(), view.size() - before.size() - after.size())));
    if (before + from_int(number) + after != text) return std::nullopt;
    return number;
}

// The page N of "现正为第（N）页".
std::optional<int> labelled_page(const Text& text) {
    const WorkflowTexts& texts = workflow_texts();
    return number_between(text, texts.page_label_before, texts.page_label_after);
}

// What a command under way says while it reads: the page it reads, 0 for a
// search's. Either may be followed by how many commands wait behind it.
std::optional<int> page_being_read(const Text& text) {
    const WorkflowTexts& texts = workflow_texts();
    Text busy = text;
    std::size_t waiting = 0;
    // The count's opening mark may stand in the busy text too: the count is
    // there only when the text ends as it does.
    if (const std::size_t at = text.view().rfind(texts.waiting_before.view());
        text.view().ends_with(texts.waiting_after.view()) && at != std::string_view::npos) {
        busy = Text(text.view().substr(0, at));
        const std::optional<int> count =
            number_between(Text(text.view().substr(at)), texts.waiting_before, texts.waiting_after);
        if (!count || *count <= 0) return std::nullopt;
        waiting = static_cast<std::size_t>(*count);
    }
    const std::optional<int> page =
        busy == texts.searching ? 0
                                : number_between(busy, texts.fetching_before, texts.fetching_after);
    if (!page || with_waiting(busy, waiting) != text) return std::nullopt;
    return page;
}

// Judges each status as it comes: the window's thread shows the commands'
// statuses, each resolving worker its own sequence of four.
class StatusJudge {
  public:
    explicit StatusJudge(std::thread::id window_thread) : window_thread_(window_thread) {
        const WorkflowTexts& texts = workflow_texts();
        list_statuses_ = {texts.fetched, texts.double_click_hint, texts.no_results,
                          texts.fetch_failed};
        resolving_ = {texts.resolving_two_dots, texts.resolving_three_dots,
                      texts.resolving_one_dot};
        resolved_ = {texts.magnet_opened, texts.magnet_not_found};
    }

    void judge(const RecordingOperations::Status& status) {
        ++count_;
        const auto& [thread, text] = status;
        if (thread == window_thread_) {
            if (labelled_page(text)) {
                ++labels_;
                return;
            }
            if (contains(list_statuses_, text) || page_being_read(text)) return;
            violation("status on the window's thread: " + to_qstring(text).toStdString());
        }
        // A worker's thread id may come back for a later worker once the
        // first has shown its last status.
        std::size_t& step = worker_steps_[thread];
        if (step < resolving_.size()) {
            if (text != resolving_[step]) {
                violation("resolving status out of order: " + to_qstring(text).toStdString());
            }
            ++step;
            return;
        }
        if (!contains(resolved_, text)) {
            violation("resolving ended with: " + to_qstring(text).toStdString());
        }
        step = 0;
    }

    // A status that only a resolving worker shows.
    [[nodiscard]] bool is_resolving(const Text& text) const {
        return contains(resolving_, text) || contains(resolved_, text);
    }

    [[nodiscard]] int count() const { return count_; }
    // Page labels shown so far.
    [[nodiscard]] int labels() const { return labels_; }

  private:
    static bool contains(const std::vector<Text>& texts, const Text& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::thread::id window_thread_;
    std::vector<Text> list_statuses_;
    std::vector<Text> resolving_;
    std::vector<Text> resolved_;
    std::map<std::thread::id, std::size_t> worker_steps_;
    int count_ = 0;
    int labels_ = 0;
};

// Clicks on the window's thread, one action per turn of the event loop,
// and checks the window after every turn.
class Driver {
  public:
    Driver(RecordingOperations& operations, unsigned seed)
        : operations_(operations), random_(seed), judge_(std::this_thread::get_id()) {}

    void start() {
        window_ = main_window();
        if (window_ == nullptr) violation("no main window");
        keyword_box_ = window_->findChild<QLineEdit*>(QStringLiteral("编辑框1"));
        for (const char* name : {"按钮3", "按钮2", "透明标签2"}) {
            QWidget* control = window_->findChild<QWidget*>(QString::fromUtf8(name));
            if (control == nullptr) violation(std::string("no control ") + name);
            paging_controls_.push_back(control);
        }
        if (keyword_box_ == nullptr) violation("no keyword box");
        // The rows are read again only after they changed: turns come a
        // thousand times a second.
        const QAbstractItemModel* rows = window_->result_list().model();
        for (const auto changed :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
            QObject::connect(rows, changed, window_, [this] { rows_changed_ = true; });
        }
        QObject::connect(rows, &QAbstractItemModel::modelReset, window_,
                         [this] { rows_changed_ = true; });
        QObject::connect(rows, &QAbstractItemModel::dataChanged, window_,
                         [this] { rows_changed_ = true; });
        schedule();
    }

    void record_hand_off(const QString& address) {
        // The window's thread carries out every hand-off.
        ++hand_offs_;
        if (!address.startsWith(QStringLiteral("magnet:?xt=urn:btih:"))) {
            violation("handed off: " + address.left(200).toStdString());
        }
    }

  private:
    enum class Action { search, paging, double_click };
    using Clock = std::chrono::steady_clock;

    // A turn every millisecond, as fast as a flood of clicks needs and no
    // faster: a click returns at once (the commands it makes wait in the
    // program's own queue while a page is read), so turns at every pass of
    // the loop would only spin while the fetches run.
    void schedule() {
        QTimer::singleShot(1, window_, [this] { turn(); });
    }

    void turn() {
        if (closed_) return;
        schedule();
        check();
        if (quiet_) {
            wait_for_label();
            return;
        }
        if (searches_ == clicks_per_kind && pages_ == clicks_per_kind &&
            double_clicks_ == clicks_per_kind) {
            close();
            return;
        }
        std::vector<Action> possible;
        if (searches_ < clicks_per_kind) possible.push_back(Action::search);
        // Pages come while searches read, too: they wait for them, and then
        // page through the keyword in the box, the last search's.
        if (pages_ < clicks_per_kind && !keyword_.isEmpty()) possible.push_back(Action::paging);
        if (double_clicks_ < clicks_per_kind && row_count() > 0) {
            possible.push_back(Action::double_click);
        }
        if (possible.empty()) {
            // Paging past the site's last page can leave the list empty with
            // double-clicks still to make: a search beyond the count fills it.
            if (double_clicks_ < clicks_per_kind && row_count() == 0 && !busy()) refill();
            return;
        }
        switch (
            possible[std::uniform_int_distribution<std::size_t>(0, possible.size() - 1)(random_)]) {
            case Action::search:
                search();
                break;
            case Action::paging:
                page();
                break;
            case Action::double_click:
                double_click();
                break;
        }
    }

    void search() {
        ++searches_;
        click_search(QStringLiteral("stress%1").arg(searches_));
    }

    void refill() { click_search(QStringLiteral("refill%1").arg(++refills_)); }

    void click_search(const QString& keyword) {
        keyword_ = keyword;
        keyword_box_->setText(keyword_);
        QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("按钮1")),
                          Qt::LeftButton);
    }

    // In the flood, every command starts before the label of the page
    // before it falls due, which it then calls off. Now and then the driver
    // holds still after a paging click until the label comes.
    void page() {
        ++pages_;
        QWidget* control = paging_controls_[std::uniform_int_distribution<std::size_t>(
            0, paging_controls_.size() - 1)(random_)];
        QTest::mouseClick(control, Qt::LeftButton);
        if (pages_ % quiet_every == 0) {
            quiet_ = true;
            labels_before_quiet_ = judge_.labels();
            idle_since_.reset();
        }
    }

    // Nothing starts after the last paging command, so its label must come
    // a second after its rows, the last of the commands before it.
    void wait_for_label() {
        if (judge_.labels() > labels_before_quiet_) {
            quiet_ = false;
            return;
        }
        if (busy()) {
            idle_since_.reset();
            return;
        }
        if (!idle_since_) idle_since_ = Clock::now();
        if (Clock::now() - *idle_since_ > std::chrono::seconds(5)) {
            violation("no page label after the last paging command");
        }
    }

    void double_click() {
        ++double_clicks_;
        const ResultView& list = window_->result_list();
        const int row = std::uniform_int_distribution<int>(0, row_count() - 1)(random_);
        const QPoint where = list.visualRect(list.model()->index(row, 1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, where);
    }

    // Whether commands are under way, as the window shows it.
    [[nodiscard]] bool busy() const { return window_->cursor().shape() == Qt::BusyCursor; }

    [[nodiscard]] int row_count() const { return window_->result_list().model()->rowCount(); }

    [[nodiscard]] QString title(int row) const {
        const QAbstractItemModel* rows = window_->result_list().model();
        return rows->data(rows->index(row, 0), Qt::DisplayRole).toString();
    }

    // The keyword that the rows' titles begin with; empty for no rows.
    [[nodiscard]] QString listed_keyword() const {
        if (row_count() == 0) return {};
        const QString first = title(0);
        return first.left(first.indexOf(u' '));
    }

    // The site numbers its results across pages: "KEYWORD KIND 第N部", the
    // first of page P being number (P - 1) * 20 + 1. 0 for a title without.
    [[nodiscard]] int number(int row) const {
        const QString text = title(row);
        const qsizetype from = text.lastIndexOf(u'第');
        if (from < 0 || !text.endsWith(u'部')) return 0;
        return text.mid(from + 1, text.size() - from - 2).toInt();
    }

    void check() {
        for (const RecordingOperations::Status& status : operations_.take_statuses()) {
            judge_.judge(status);
        }
        const std::uint64_t shown = operations_.statuses_shown();
        const bool status_changed = std::exchange(statuses_shown_, shown) != shown;
        const bool rows_changed = std::exchange(rows_changed_, false);
        if (rows_changed) check_rows();
        if (status_changed || rows_changed) check_status();
    }

    // The list only ever holds whole pages of one keyword, one after the
    // other, as a search and the paging commands after it leave it.
    void check_rows() const {
        const QString keyword = listed_keyword();
        if (keyword.isEmpty() && row_count() > 0) violation("a row without a keyword");
        const QString prefix = keyword + u' ';
        for (int row = 0; row < row_count(); ++row) {
            if (!title(row).startsWith(prefix)) {
                violation("rows of two searches: " + title(0).toStdString() + " / " +
                          title(row).toStdString());
            }
        }
        if (row_count() == 0) return;
        const int first = number(0);
        if (row_count() % demo_pages::results_per_page != 0 ||
            (first - 1) % demo_pages::results_per_page != 0) {
            violation("a part of a page: " + title(0).toStdString() + ", " +
                      std::to_string(row_count()) + " rows");
        }
        for (int row = 0; row < row_count(); ++row) {
            if (number(row) != first + row) {
                violation("rows out of order: " + title(row).toStdString() + " at row " +
                          std::to_string(row));
            }
        }
    }

    // The status speaks of the list shown: a page label of the page whose
    // rows end the list, a page being read of the page after them, and
    // either only while the program says it is busy or not.
    void check_status() {
        const Text status = operations_.get_text(Control::透明标签1);
        const std::optional<int> reading = page_being_read(status);
        if (reading.has_value() != busy() && !(busy() && judge_.is_resolving(status))) {
            violation("status " + to_qstring(status).toStdString() + " while the window is " +
                      (busy() ? "busy" : "idle"));
        }
        if (const std::optional<int> label = labelled_page(status)) {
            ++labels_checked_;
            check_list_ends_at(*label, status);
        } else if (reading.value_or(0) > 0) {
            check_list_ends_at(*reading - 1, status);
        }
    }

    // The list as the paging commands of the last search leave it with
    // `page` as the current page: that page last, or, past the site's last
    // page, nothing new.
    void check_list_ends_at(int page, const Text& status) const {
        const std::string said = to_qstring(status).toStdString();
        if (row_count() == 0) {
            if (page <= demo_pages::result_pages) violation("no rows under " + said);
            return;
        }
        if (listed_keyword() != keyword_) {
            violation("rows of " + listed_keyword().toStdString() + " under " + said +
                      " after a search of " + keyword_.toStdString());
        }
        const int last_page = std::min(page, demo_pages::result_pages);
        if (number(row_count() - 1) != last_page * demo_pages::results_per_page) {
            violation("the list ends with " + title(row_count() - 1).toStdString() + " under " +
                      said);
        }
    }

    void close() {
        closed_ = true;
        // Start fresh fetches so that workers are surely busy as it closes.
        // They count beyond the clicks above.
        keyword_box_->setText(QStringLiteral("closing"));
        QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("按钮1")),
                          Qt::LeftButton);
        if (row_count() > 0) {
            const ResultView& list = window_->result_list();
            const QPoint where = list.visualRect(list.model()->index(0, 1)).center();
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, where);
        }
        for (const RecordingOperations::Status& status : operations_.take_statuses()) {
            judge_.judge(status);
        }
        std::printf(
            "stress searches %d pages %d double-clicks %d hand-offs %d statuses %d labels %d\n",
            searches_, pages_, double_clicks_, hand_offs_, judge_.count(), labels_checked_);
        std::fflush(stdout);
        window_->close();
    }

    // Every so many paging clicks the driver holds still for the label.
    static constexpr int quiet_every = 50;

    RecordingOperations& operations_;
    std::mt19937 random_;
    StatusJudge judge_;
    MainWindow* window_ = nullptr;
    QLineEdit* keyword_box_ = nullptr;
    std::vector<QWidget*> paging_controls_;
    // The keyword of the last search click, which the paging clicks after
    // it carry too.
    QString keyword_;
    int searches_ = 0;
    int pages_ = 0;
    int double_clicks_ = 0;
    int hand_offs_ = 0;
    int refills_ = 0;
    int labels_checked_ = 0;
    bool rows_changed_ = true;
    std::uint64_t statuses_shown_ = 0;
    bool quiet_ = false;
    int labels_before_quiet_ = 0;
    std::optional<Clock::time_point> idle_since_;
    bool closed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 6U;
    init_web();
    // The site and the driver's pieces outlive the program's run, which
    // ends every thread of its own before it returns.
    const SlowSite site(seed);
    std::unique_ptr<RecordingOperations> operations;
    std::unique_ptr<Driver> driver;
    return run_program(
        argc, argv, {},
        [&driver](const QString& address) {
            if (driver == nullptr) violation("hand-off before the run");
            driver->record_hand_off(address);
        },
        [&](const WindowParts& window, ProgramState& state) {
            operations = std::make_unique<RecordingOperations>(window);
            driver = std::make_unique<Driver>(*operations, seed);
            // The window exists only once the workflows are made; the first
            // turn of the loop finds it.
            QTimer::singleShot(0, [&driver] { driver->start(); });
            return make_workflows(operations->parts(), state,
                                  {.search_roots = {Text(site.root())},
                                   .notice_page = Text(site.root() + "/notice.html")});
        });
}
