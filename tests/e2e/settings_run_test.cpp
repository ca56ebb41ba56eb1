// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings files as start-up reads them, driving the whole program in
// one process: the window searches the site a user's file names.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/settings_files.h"
#include "program_fixture.h"

namespace {

class SettingsRunTest : public ProgramFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        ::setenv("XDG_CONFIG_HOME", config_.filePath(QStringLiteral("user")).toLocal8Bit(), 1);
        ::setenv("XDG_CONFIG_DIRS", config_.filePath(QStringLiteral("system")).toLocal8Bit(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_CONFIG_DIRS");
    }

    void write(const char* folder, const QByteArray& contents) const {
        const QString path = config_.filePath(QString::fromLatin1(folder) + "/chenglan");
        ASSERT_TRUE(QDir().mkpath(path));
        QFile file(path + QStringLiteral("/chenglan.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

  private:
    QTemporaryDir config_;
};

struct SwitchCase {
    const char* name;
    // After the user's file's [General] keys that name the site.
    const char* user_file_rest;
    const char* system_file;
    std::optional<bool> option;
    bool notice_read;
};

class SwitchRunTest : public SettingsRunTest, public testing::WithParamInterface<SwitchCase> {};

// Start-up as the program's entry point does it with the settings in force:
// the notice page is read only with the check on, and either way the window
// shows and searches the site that the user's file names under [General].
TEST_P(SwitchRunTest, TheSwitchDecidesTheNoticeReadingAndTheSearchWorksEitherWay) {
    const SwitchCase& c = GetParam();
    write("user", "[General]\nsearch-root=" + QByteArray::fromStdString(site_root()) +
                      "\nnotice-url=" + QByteArray::fromStdString(site.url("/notice.html")) + "\n" +
                      c.user_file_rest);
    write("system", c.system_file);
    const SettingsInForce in_force = settings_in_force({}, c.option);
    ASSERT_EQ(in_force.update_check, c.notice_read);
    ASSERT_EQ(in_force.addresses.search_roots.size(), 1U);
    use_search_root(in_force.addresses.search_roots.front().str());
    start_program(in_force.addresses.notice_page.str(), false, in_force.update_check);
    EXPECT_EQ(targets(), c.notice_read ? std::vector<std::string>{"/notice.html"}
                                       : std::vector<std::string>{});
    ASSERT_TRUE(search_and_wait());
    EXPECT_GT(row_count(), 0);
    EXPECT_EQ(targets().back(), first_page_target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchRunTest,
    testing::Values(
        SwitchCase{"on_by_default", "", "", std::nullopt, true},
        SwitchCase{"off_in_the_systems_file", "", "update-check=off\n", std::nullopt, false},
        SwitchCase{"off_in_the_systems_file_on_in_the_users", "update-check=on\n",
                   "update-check=off\n", std::nullopt, true},
        SwitchCase{"off_in_the_users_file", "update-check=off\n", "", std::nullopt, false},
        SwitchCase{"off_by_the_option_before_the_users_file", "update-check=on\n", "", false,
                   false}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
