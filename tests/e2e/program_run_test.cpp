// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program as a user starts it, in a process of its own: its
// command line, its settings file and the proxy variables.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "event_wait.h"
#include "test_site.h"

namespace {

// A notice page that announces the program's own version: nothing to show.
test_site::Handler notice_of_own_version(std::string name) {
    return [name = std::move(name)](const test_site::Request& request) {
        return test_site::page(name + " " + request.target +
                               " 【墨川开始】1.5【墨川结束】http://x.example/【墨川地址】");
    };
}

class ProgramRunTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        site.start();
    }

    // The user's settings file, in a configuration folder of the test's own.
    void write_settings(const QByteArray& contents) const {
        const QString folder = config_.filePath(QStringLiteral("user/chenglan"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/chenglan.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void write_notice_setting() const {
        write_settings("notice-url=" + QByteArray::fromStdString(site.url("/notice.html")) + "\n");
    }

    // No display of any kind, no address from the environment, and only the
    // test's configuration folders (the system one empty).
    [[nodiscard]] QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "CHENGLAN_SEARCH_ROOT", "CHENGLAN_NOTICE_URL"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           config_.filePath(QStringLiteral("user")));
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"),
                           config_.filePath(QStringLiteral("system")));
        return environment;
    }

    struct Ended {
        int exit_code = -1;
        std::string output;
        std::string errors;
    };

    [[nodiscard]] Ended run_to_end(
        const QStringList& arguments,
        const std::vector<std::pair<QString, QString>>& variables = {}) const {
        QProcessEnvironment with_variables = environment();
        for (const auto& [name, value] : variables) with_variables.insert(name, value);
        QProcess program;
        program.setProcessEnvironment(with_variables);
        program.start(QStringLiteral(CHENGLAN_PROGRAM), arguments);
        // Only a program that opened its window instead of answering waits
        // this long.
        if (!program.waitForFinished(10'000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "no answer";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return {program.exitCode(), program.readAllStandardOutput().toStdString(),
                program.readAllStandardError().toStdString()};
    }

    // A settings file in the system's configuration folder.
    void write_system_settings(const QByteArray& contents) const {
        const QString folder = config_.filePath(QStringLiteral("system/chenglan"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/chenglan.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    [[nodiscard]] QString config_path(const QString& name) const { return config_.filePath(name); }
    [[nodiscard]] std::string user_settings_path() const {
        return config_.filePath(QStringLiteral("user/chenglan/chenglan.conf")).toStdString();
    }

    test_site::TestSite site{notice_of_own_version("site")};

  private:
    QTemporaryDir config_;
};

struct AnswerCase {
    const char* name;
    QStringList arguments;
    int exit_code;
    // The whole of standard error; a part of standard output.
    std::string errors;
    std::string output_part;
};

// Answered before the window system starts: no display is needed, nothing is
// fetched (the notice page named in the settings file is never asked for).
// Without a display for a window the program says so in one line.
TEST_F(ProgramRunTest, AnswersAndMistakesEndWithoutADisplayOrARequest) {
    write_notice_setting();
    const AnswerCase cases[] = {
        {"version", {QStringLiteral("--version")}, 0, "", "chenglan 1.5\n"},
        {"help", {QStringLiteral("--help")}, 0, "", "--notice-url <URL>"},
        {"unknown option",
         {QStringLiteral("--bogus")},
         2,
         "chenglan: unknown option \"--bogus\"\nTry 'chenglan --help'.\n",
         ""},
        {"bad value",
         {QStringLiteral("--search-root"), QStringLiteral("search.example")},
         2,
         "chenglan: option --search-root: \"search.example\" is not an http or https address: it "
         "does not begin with http:// or https://; did you mean http://search.example?\n"
         "Try 'chenglan --help'.\n",
         ""},
        {"stray argument",
         {QStringLiteral("x")},
         2,
         "chenglan: unexpected argument \"x\"\nTry 'chenglan --help'.\n",
         ""},
        {"stray argument after --version",
         {QStringLiteral("--version"), QStringLiteral("extra")},
         2,
         "chenglan: unexpected argument \"extra\"\nTry 'chenglan --help'.\n",
         ""},
        {"no display: one line, and no abort",
         {},
         1,
         "chenglan: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
         ""},
        {"no display, with the switch",
         {QStringLiteral("--no-update-check")},
         1,
         "chenglan: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
         ""},
        {"IPv6 host with a zone id",
         {QStringLiteral("--search-root"), QStringLiteral("http://[fe80::1%25eth0]:8080")},
         2,
         "chenglan: option --search-root: \"http://[fe80::1%25eth0]:8080\" is not an http or "
         "https address: an IPv6 zone id cannot be used\nTry 'chenglan --help'.\n",
         ""},
    };
    for (const AnswerCase& test : cases) {
        SCOPED_TRACE(test.name);
        const Ended ended = run_to_end(test.arguments);
        EXPECT_EQ(ended.exit_code, test.exit_code);
        EXPECT_EQ(ended.errors, test.errors);
        if (test.exit_code == 0) {
            EXPECT_NE(ended.output.find(test.output_part), std::string::npos) << ended.output;
        } else {
            EXPECT_EQ(ended.output, "");
        }
    }
    EXPECT_TRUE(site.requests().empty());
}

// A file of `contents` at `path`, its folders made.
void write_file(const QString& path, const std::string& contents) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents.data(), static_cast<qint64>(contents.size()));
}

// A definition of a table site whose title is read by `title_selector`, on
// line 11; `extra` follows at line 13.
std::string definition(const std::string& id, const std::string& name,
                       const std::string& title_selector, const std::string& extra = "") {
    return "---\nid: " + id + "\nname: " + name + "\ntype: public\nlinks:\n  - https://" + id +
           ".example/\nsearch:\n  paths: [{path: \"search?q={{ .Keywords }}\"}]\n"
           "  rows: {selector: \"table tr\"}\n  fields:\n    title: {selector: \"" +
           title_selector + "\"}\n    magnet: {selector: \"a[href^=magnet]\", attribute: href}\n" +
           extra;
}

// --list-sites reads the person's folder and then the system's, each file
// whole, loaded and compiled, and answers without a display: a line per
// file, the reason of each refusal naming the file and the line, and a folder
// that cannot be listed named on standard error with the others still
// listed. With no definition anywhere it says where to put them.
TEST_F(ProgramRunTest, ListSitesSaysOfEachDefinitionWhetherItCanBeRead) {
    const QString own = config_path(QStringLiteral("data/chenglan/sites"));
    const QString system = config_path(QStringLiteral("system-data/chenglan/sites"));
    write_file(own + QStringLiteral("/good.yml"), definition("good", "Good", "td a"));
    write_file(own + QStringLiteral("/mirror.yaml"), definition("shared", "Own shared", "td a"));
    write_file(system + QStringLiteral("/shared.yml"),
               definition("shared", "System shared", "td a"));
    write_file(system + QStringLiteral("/account.yml"),
               definition("account", "Account", "td a", "login:\n  path: login.php\n"));
    write_file(system + QStringLiteral("/hover.yml"), definition("hover", "Hover", "td:hover"));
    // A folder that leads back to itself cannot be listed, even by root.
    const QString looping = config_path(QStringLiteral("looping/chenglan/sites"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(looping).path()));
    ASSERT_TRUE(QFile::link(looping, looping));
    const QString data_dirs = config_path(QStringLiteral("system-data")) + QLatin1Char(':') +
                              config_path(QStringLiteral("looping"));

    const Ended listed =
        run_to_end({QStringLiteral("--list-sites")},
                   {{QStringLiteral("XDG_DATA_HOME"), config_path(QStringLiteral("data"))},
                    {QStringLiteral("XDG_DATA_DIRS"), data_dirs}});
    const std::string mine = own.toStdString();
    const std::string theirs = system.toStdString();
    EXPECT_EQ(listed.exit_code, 0);
    EXPECT_EQ(listed.output,
              "good\tGood\tready\t" + mine + "/good.yml\n" +  //
                  "shared\tOwn shared\tready\t" + mine + "/mirror.yaml\n" +
                  "account\tAccount\trefused\t" + theirs +
                  "/account.yml:13: login: the site needs an account (a login block)\n" +
                  "hover\tHover\trefused\t" + theirs +
                  "/hover.yml:11: selector \"td:hover\": \":hover\" is not supported\n" +
                  "shared\tSystem shared\thidden\t" + theirs + "/shared.yml: hidden by " + mine +
                  "/mirror.yaml\n");
    EXPECT_EQ(listed.errors, "chenglan: " + looping.toStdString() +
                                 ": cannot be listed: Too many levels of symbolic links\n");

    const Ended empty =
        run_to_end({QStringLiteral("--list-sites")},
                   {{QStringLiteral("XDG_DATA_HOME"), config_path(QStringLiteral("empty"))},
                    {QStringLiteral("XDG_DATA_DIRS"), config_path(QStringLiteral("none"))}});
    EXPECT_EQ(empty.exit_code, 0);
    EXPECT_EQ(empty.output, "No site definitions found: put them, as *.yml or *.yaml files, in " +
                                config_path(QStringLiteral("empty/chenglan/sites")).toStdString() +
                                "\n");
    EXPECT_EQ(empty.errors, "");
    EXPECT_TRUE(site.requests().empty());
}

// A window system that cannot start ends the program with one line that
// names what failed, and status 1, as when no display is named; Qt's own
// abort and advice never show. A display that answers nobody is named as
// given; a platform plugin that is not installed is named, with the package
// that brings it where the program knows it. A copy of the program beside a
// qt.conf whose plugin folder is empty stands for a system without Qt's
// plugins.
TEST_F(ProgramRunTest, AWindowSystemThatCannotStartEndsWithOneLineThatNamesWhatFailed) {
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X99"))) {
        GTEST_SKIP() << "an X server holds display :99";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString without_plugins = folder.filePath(QStringLiteral("chenglan"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CHENGLAN_PROGRAM), without_plugins));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("plugins")));
    QFile qt_settings(folder.filePath(QStringLiteral("qt.conf")));
    ASSERT_TRUE(qt_settings.open(QIODevice::WriteOnly));
    qt_settings.write("[Paths]\nPlugins=plugins\n");
    qt_settings.close();
    const QString with_plugins = QStringLiteral(CHENGLAN_PROGRAM);

    const struct {
        const char* name;
        const QString& program;
        std::vector<std::pair<QString, QString>> variables;
        const char* errors;
    } cases[] = {
        {"DISPLAY",
         with_plugins,
         {{QStringLiteral("DISPLAY"), QStringLiteral(":99")}},
         "chenglan: cannot open a window: the display \":99\" cannot be reached\n"},
        {"DISPLAY with xcb asked for",
         with_plugins,
         {{QStringLiteral("DISPLAY"), QStringLiteral(":99")},
          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}},
         "chenglan: cannot open a window: the display \":99\" cannot be reached\n"},
        {"WAYLAND_DISPLAY with wayland asked for",
         with_plugins,
         {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("chenglan-none-99")},
          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")}},
         "chenglan: cannot open a window: the Wayland display \"chenglan-none-99\" cannot be "
         "reached\n"},
        {"Wayland asked for, its plugin missing",
         without_plugins,
         {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("chenglan-none-99")},
          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")}},
         "chenglan: cannot open a window: the platform plugin \"wayland\" is not installed (it "
         "comes with the Debian package qt6-wayland)\n"},
        {"X11 by Qt's choice, its plugin missing",
         without_plugins,
         {{QStringLiteral("DISPLAY"), QStringLiteral(":99")}},
         "chenglan: cannot open a window: the platform plugin \"xcb\" is not installed (it comes "
         "with the Debian package libqt6gui6)\n"},
        {"a platform nobody makes",
         with_plugins,
         {{QStringLiteral("DISPLAY"), QStringLiteral(":99")},
          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("chenglan-none")}},
         "chenglan: cannot open a window: the platform plugin \"chenglan-none\" is not "
         "installed\n"},
        {"a platform nobody makes, then X11 on a display that answers nobody",
         with_plugins,
         {{QStringLiteral("DISPLAY"), QStringLiteral(":99")},
          {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("chenglan-none;xcb")}},
         "chenglan: cannot open a window: the display \":99\" cannot be reached; the platform "
         "plugin \"chenglan-none\" is not installed\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QProcessEnvironment variables = environment();
        // As in a person's session; without it the Wayland library has its
        // own line to say.
        variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), config_path(QStringLiteral(".")));
        for (const auto& [name, value] : test.variables) variables.insert(name, value);
        QProcess program;
        program.setProcessEnvironment(variables);
        program.start(test.program, {QStringLiteral("--no-update-check")});
        ASSERT_TRUE(program.waitForFinished(10'000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardError().toStdString(), test.errors);
        EXPECT_EQ(program.readAllStandardOutput(), "");
    }
}

struct ReachCase {
    const char* name;
    // Proxy variables; "PROXY" stands for the loopback proxy's address.
    std::vector<std::pair<QString, QString>> variables;
    bool through_proxy;
};

// Started with nothing but a settings file naming the notice page, and Qt's
// -platform option for want of a display, the program reads that page at
// start-up: directly, or through the proxy that http_proxy names.
TEST_F(ProgramRunTest, TheSettingsFileAndTheProxyVariablesDecideWhereStartUpGoes) {
    write_notice_setting();
    const ReachCase cases[] = {
        {"no proxy variable: direct", {}, false},
        {"http_proxy", {{QStringLiteral("http_proxy"), QStringLiteral("PROXY")}}, true},
        {"http_proxy, but NO_PROXY names the site",
         {{QStringLiteral("http_proxy"), QStringLiteral("PROXY")},
          {QStringLiteral("NO_PROXY"), QStringLiteral("127.0.0.1")}},
         false},
    };
    for (const ReachCase& test : cases) {
        SCOPED_TRACE(test.name);
        site.clear_requests();
        test_site::TestSite proxy(notice_of_own_version("proxy"));
        proxy.start();
        QProcessEnvironment variables = environment();
        // Qt says which platform plugin it loaded.
        variables.insert(QStringLiteral("QT_LOGGING_RULES"),
                         QStringLiteral("qt.core.library.debug=true"));
        for (const auto& [name, value] : test.variables) {
            variables.insert(name, value == QStringLiteral("PROXY")
                                       ? QString::fromStdString(proxy.url(""))
                                       : value);
        }
        QProcess program;
        program.setProcessEnvironment(variables);
        program.start(QStringLiteral(CHENGLAN_PROGRAM),
                      {QStringLiteral("-platform"), QStringLiteral("offscreen")});
        const test_site::TestSite& reached = test.through_proxy ? proxy : site;
        QByteArray errors;
        const bool platform_loaded = process_events_until([&] {
            errors += program.readAllStandardError();
            return errors.contains("platforms/libqoffscreen.so\" loaded library");
        });
        // The window system took -platform: there is no display to start on
        // otherwise.
        EXPECT_TRUE(platform_loaded) << errors.toStdString();
        EXPECT_TRUE(process_events_until([&] { return !reached.requests().empty(); }));
        EXPECT_EQ(program.state(), QProcess::Running) << errors.toStdString();
        program.kill();
        program.waitForFinished();

        const std::string notice = site.url("/notice.html");
        const std::vector<test_site::Request> requests = reached.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, test.through_proxy ? notice : "/notice.html");
        EXPECT_TRUE((test.through_proxy ? site : proxy).requests().empty());
    }
}

// Started with `arguments` and Qt's -platform option for want of a display,
// the program runs until `reached` has had a request; then it is ended. Gives
// the requests `reached` had, and what the program wrote to standard error.
std::pair<std::vector<test_site::Request>, std::string> requests_at_start_up(
    const QProcessEnvironment& environment, QStringList arguments,
    const test_site::TestSite& reached) {
    QProcess program;
    program.setProcessEnvironment(environment);
    arguments.append({QStringLiteral("-platform"), QStringLiteral("offscreen")});
    program.start(QStringLiteral(CHENGLAN_PROGRAM), arguments);
    EXPECT_TRUE(process_events_until([&] { return !reached.requests().empty(); }));
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    return {reached.requests(), program.readAllStandardError().toStdString()};
}

// The options take an IPv6 site's addresses, and start-up reads the notice
// page from it: the address as given, the request line and the Host line
// agree.
TEST_F(ProgramRunTest, AnIpv6SiteGivenAsOptionsIsReachedAtStartUp) {
    test_site::TestSite site6(notice_of_own_version("site6"));
    site6.start(test_site::Loopback::ipv6);
    const auto [requests, errors] = requests_at_start_up(
        environment(),
        {QStringLiteral("--search-root"), QString::fromStdString(site6.url("")),
         QStringLiteral("--notice-url"), QString::fromStdString(site6.url("/notice.html"))},
        site6);
    ASSERT_EQ(requests.size(), 1u) << errors;
    EXPECT_EQ(requests[0].method + " " + requests[0].target, "GET /notice.html");
    EXPECT_EQ(requests[0].header("Host"), site6.authority());
    EXPECT_TRUE(site.requests().empty());
}

// A settings value is the address as written, every byte of it, with the
// file's byte-order mark and line ends left out.
TEST_F(ProgramRunTest, ASettingsValueWithSemicolonsAndCommasIsUsedWhole) {
    write_settings("\xEF\xBB\xBF# notice\r\nnotice-url=" +
                   QByteArray::fromStdString(site.url("/notice.html;v=1,2\\x")) + "\r\n");
    const auto [requests, errors] = requests_at_start_up(environment(), {}, site);
    ASSERT_EQ(requests.size(), 1u) << errors;
    EXPECT_EQ(requests[0].target, "/notice.html;v=1,2\\x");
    EXPECT_EQ(errors.find("chenglan:"), std::string::npos) << errors;
}

// The lines the program wrote that are its own, without Qt's.
std::vector<std::string> own_lines(const std::string& errors) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < errors.size()) {
        const std::size_t end = std::min(errors.find('\n', start), errors.size());
        if (errors.compare(start, 9, "chenglan:") == 0) {
            lines.push_back(errors.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

// A user's file as Qt's settings class writes it, keys under [General], with
// a misspelt key and a line of 60 KB: start-up reads the notice page the
// file names, and each bad line is named, short, with the file.
TEST_F(ProgramRunTest, AUsersFileUnderGeneralIsReadAndItsBadLinesAreNamedShortly) {
    const std::string path = user_settings_path();
    write_settings("[General]\nnotice-url=" + QByteArray::fromStdString(site.url("/notice.html")) +
                   "\nsearch_root=" + QByteArray::fromStdString(site.url("")) + "\n" +
                   QByteArray(qsizetype{60} * 1024, '\x9B') + "\n");
    const auto [requests, errors] = requests_at_start_up(environment(), {}, site);
    ASSERT_EQ(requests.size(), 1u) << errors.substr(0, 1000);
    EXPECT_EQ(requests[0].target, "/notice.html");
    const std::vector<std::string> lines = own_lines(errors);
    ASSERT_EQ(lines.size(), 2u) << errors.substr(0, 1000);
    EXPECT_EQ(lines[0], "chenglan: ignored line 3 in \"" + path + "\"" +
                            ": unknown key \"search_root\"; did you mean search-root?");
    EXPECT_TRUE(lines[1].starts_with("chenglan: ignored line 4 in \"" + path + "\": \"\\x9B"))
        << lines[1];
    EXPECT_LT(lines[1].size() + 1, 200u) << lines[1];
}

// A FIFO that nobody writes to as the user's file, and the endless
// /dev/zero as the system's: each is named in one line and start-up goes on
// at once to read the notice page that the command line names.
TEST_F(ProgramRunTest, AFifoAndAnEndlessDeviceAsSettingsFilesAreNamedAndStartUpGoesOn) {
    const std::string user_path = user_settings_path();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(user_path)).path()));
    ASSERT_EQ(::mkfifo(user_path.c_str(), 0600), 0);
    write_system_settings("");
    const QString system_path = config_path(QStringLiteral("system/chenglan/chenglan.conf"));
    ASSERT_TRUE(QFile::remove(system_path));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), system_path));
    const auto [requests, errors] = requests_at_start_up(
        environment(),
        {QStringLiteral("--notice-url"), QString::fromStdString(site.url("/notice.html"))}, site);
    ASSERT_EQ(requests.size(), 1u) << errors;
    EXPECT_EQ(own_lines(errors),
              (std::vector<std::string>{
                  "chenglan: " + user_path + " skipped: not a regular file",
                  "chenglan: " + system_path.toStdString() + " skipped: not a regular file"}));
}

struct SwitchCase {
    const char* name;
    QStringList arguments;
    const char* user_file;  // after the notice page's key
    const char* system_file;
    bool notice_read;
};

// Started with the switch off, the program opens its window without asking
// the notice site anything; the user's own file turns the system's off back
// on. The window system's start stands for the window's: the notice reading
// is begun before it.
TEST_F(ProgramRunTest, TheUpdateCheckSwitchKeepsStartUpFromTheNoticeSite) {
    const SwitchCase cases[] = {
        {"the option", {QStringLiteral("--no-update-check")}, "", "", false},
        {"the user's file", {}, "update-check=off\n", "", false},
        {"the system's file", {}, "", "update-check=off\n", false},
        {"the user's file turns the system's back on",
         {},
         "update-check=on\n",
         "update-check=off\n",
         true},
    };
    for (const SwitchCase& test : cases) {
        SCOPED_TRACE(test.name);
        site.clear_requests();
        write_settings("notice-url=" + QByteArray::fromStdString(site.url("/notice.html")) + "\n" +
                       test.user_file);
        write_system_settings(test.system_file);
        QProcessEnvironment variables = environment();
        variables.insert(QStringLiteral("QT_LOGGING_RULES"),
                         QStringLiteral("qt.core.library.debug=true"));
        QProcess program;
        program.setProcessEnvironment(variables);
        program.start(
            QStringLiteral(CHENGLAN_PROGRAM),
            test.arguments + QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QByteArray errors;
        EXPECT_TRUE(process_events_until([&] {
            errors += program.readAllStandardError();
            return errors.contains("platforms/libqoffscreen.so\" loaded library");
        }));
        // A reading begun ahead would have reached the site by now; give a
        // slow machine a second more.
        const QDeadlineTimer second(1000);
        while (site.requests().empty() && !second.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        EXPECT_EQ(program.state(), QProcess::Running) << errors.toStdString();
        program.kill();
        program.waitForFinished();
        EXPECT_EQ(site.requests().size(), test.notice_read ? 1u : 0u);
        EXPECT_TRUE(own_lines(errors.toStdString()).empty()) << errors.toStdString();
    }
}

}  // namespace
