// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <system_error>

#include "app/result_view.h"
#include "demo_pages.h"
#include "search/entry_points.h"
#include "search/magnet.h"
#include "search/update_check.h"

QString ui(const char* utf8) { return QString::fromUtf8(utf8); }

test_site::Reply held(std::string body, int milliseconds) {
    test_site::Reply reply = test_site::page(std::move(body));
    reply.piece_size = reply.body.size() / 20 + 1;
    reply.piece_delay = std::chrono::milliseconds(milliseconds / 20);
    return reply;
}

std::string dead_root() {
    test_site::TestSite gone([](const test_site::Request&) { return test_site::page(""); });
    gone.start();
    const std::string root = gone.url("");
    gone.stop();
    return root;
}

std::thread FixtureThreads::start(std::function<void()> run) {
    ++*running_;
    try {
        std::thread thread([running = running_, run = std::move(run)] {
            run();
            --*running;
        });
        ++*started_;
        return thread;
    } catch (const std::system_error&) {
        --*running_;
        throw;
    }
}

bool FixtureThreads::wait_for_all() const {
    return process_events_until([&] { return *running_ == 0; });
}

ProgramFixture::ProgramFixture(test_site::Loopback loopback) { site.start(loopback); }

ProgramFixture::~ProgramFixture() {
    // As the program closes: what is under way is called off, and the
    // threads end within a fraction of a second.
    if (handlers) handlers->window_closed();
    operations.close();
}

void ProgramFixture::start_program(const std::string& notice_address, bool read_ahead,
                                   bool update_check) {
    std::vector<Text> roots;
    for (const std::string& root : search_roots_) roots.emplace_back(root);
    if (roots.empty()) roots.emplace_back(site.url(""));
    const Text address(notice_address);
    Workflows workflows = make_workflows(operations.parts(), state,
                                         {.search_roots = roots,
                                          .notice_page = address,
                                          .definition = definition_,
                                          .torrent_folder = torrent_folder_},
                                         read_ahead ? read_notice_ahead(address) : nullptr);
    if (!update_check) workflows.check_update = nullptr;
    handlers =
        std::make_unique<EventHandlers>(window, operations.parts(), state, std::move(workflows));
    // As the program does it: the window shows once the check has ended.
    handlers->window_created([this] { window.show_centred(); });
    ASSERT_TRUE(process_events_until([this] { return window.isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

void ProgramFixture::script(const std::string& target, test_site::Reply reply) {
    const std::lock_guard lock(site_mutex_);
    scripted_[target] = std::move(reply);
}

void ProgramFixture::set_notice_version(const std::string& version) {
    const std::lock_guard lock(site_mutex_);
    notice_version_ = version;
}

test_site::Reply ProgramFixture::serve(const test_site::Request& request) {
    const std::lock_guard lock(site_mutex_);
    if (const auto scripted = scripted_.find(request.target); scripted != scripted_.end()) {
        return scripted->second;
    }
    std::string body = demo_pages::page_for(site.url(""), request.target, notice_version_);
    if (body.empty()) return test_site::page("not here", 404);
    test_site::Reply reply = test_site::page(std::move(body));
    reply.headers = {"Content-Type: " + demo_pages::content_type_for(request.target)};
    return reply;
}

QString ProgramFixture::status() const { return find<QLabel>(u"透明标签1")->text(); }

int ProgramFixture::row_count() const { return window.result_list().model()->rowCount(); }

QString ProgramFixture::cell(int row, int column) const {
    const QAbstractItemModel* rows = window.result_list().model();
    return rows->data(rows->index(row, column), Qt::DisplayRole).toString();
}

bool ProgramFixture::wait_for_status(const QString& text) const {
    return process_events_until([&] { return status() == text; });
}

void ProgramFixture::click(const char16_t* button) const {
    QTest::mouseClick(find(button), Qt::LeftButton);
}

void ProgramFixture::double_click_at(QPoint where) const {
    QWidget* rows = window.result_list().viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, where);
    QTest::mouseDClick(rows, Qt::LeftButton, {}, where);
}

void ProgramFixture::double_click_row(int row) const {
    const ResultView& list = window.result_list();
    double_click_at(list.visualRect(list.model()->index(row, 1)).center());
}

bool ProgramFixture::choose_from_row_menu(int row, Qt::Key key) {
    ResultView& list = window.result_list();
    list.setFocus();
    list.setCurrentIndex(list.model()->index(row, 0));
    QTest::keyClick(&list, Qt::Key_Menu);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("row_menu"));
    if (menu == nullptr) return false;
    QTest::keyClick(menu, key);
    return true;
}

bool ProgramFixture::search_and_wait() {
    // The label may already hold the hint from an earlier run.
    find<QLabel>(u"透明标签1")->clear();
    click(u"按钮1");
    return wait_for_status(ui("双击表项 立即解析磁力链接"));
}

std::vector<std::string> ProgramFixture::targets() const {
    std::vector<std::string> out;
    for (const test_site::Request& request : site.requests()) out.push_back(request.target);
    return out;
}

std::vector<QString> ProgramFixture::hand_offs() const {
    const std::lock_guard lock(hand_off_mutex_);
    return handed_off_;
}
