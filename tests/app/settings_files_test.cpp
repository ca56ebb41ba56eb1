// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settings_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A user's and a system's configuration folder in a temporary place, named
// by XDG_CONFIG_HOME and XDG_CONFIG_DIRS for the length of a test.
class SettingsFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ::setenv("XDG_CONFIG_HOME", user_folder().toLocal8Bit().constData(), 1);
        const QString system_folders = system_folder(1) + QLatin1Char(':') + system_folder(2);
        ::setenv("XDG_CONFIG_DIRS", system_folders.toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_CONFIG_DIRS");
        ::unsetenv("CHENGLAN_SEARCH_ROOT");
    }

    [[nodiscard]] QString user_folder() const { return root_.filePath(QStringLiteral("user")); }
    [[nodiscard]] QString system_folder(int n) const {
        return root_.filePath(QStringLiteral("system%1").arg(n));
    }
    static QString file_in(const QString& folder) {
        return folder + QStringLiteral("/chenglan/chenglan.conf");
    }
    static void write(const QString& path, const QByteArray& contents) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

  private:
    QTemporaryDir root_;
};

TEST_F(SettingsFilesTest, TheUsersFileComesFirstThenEachSystemFolderInOrder) {
    EXPECT_EQ(settings_file_paths(), (QStringList{file_in(user_folder()), file_in(system_folder(1)),
                                                  file_in(system_folder(2))}));
}

TEST_F(SettingsFilesTest, KeysOutsideAnySectionAreReadAsWrittenAndTheFileIsLeftAlone) {
    const QString path = file_in(user_folder());
    const QByteArray contents =
        "# mirror\n"
        "search-root = http://mirror.example:8080/a,b;c\n"
        "notice-url=\"https://mirror.example/notice.html\"\n"
        "unknown-key=1\n"
        "[elsewhere]\n"
        "other=http://not.this.one\n";
    write(path, contents);
    std::vector<std::string> problems;
    const addresses::GivenAddresses given = read_settings_file(path, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(given.origin, addresses::Origin::settings_file);
    EXPECT_EQ(given.file, path.toStdString());
    EXPECT_EQ(given.search_root, "http://mirror.example:8080/a,b;c");
    EXPECT_EQ(given.notice_page, "https://mirror.example/notice.html");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), contents);
}

TEST_F(SettingsFilesTest, AMissingFileGivesNothingAndIsNotMade) {
    std::vector<std::string> problems;
    const addresses::GivenAddresses given = read_settings_file(file_in(user_folder()), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(given.search_root.empty());
    EXPECT_TRUE(given.notice_page.empty());
    EXPECT_FALSE(QFileInfo::exists(user_folder()));
}

// A folder where the file should be stands for any file that is there but
// cannot be opened (as root, no file mode keeps a file from being read).
TEST_F(SettingsFilesTest, AFileThatCannotBeReadIsReportedAndGivesNothing) {
    const QString path = file_in(user_folder());
    ASSERT_TRUE(QDir().mkpath(path));
    std::vector<std::string> problems;
    const addresses::GivenAddresses given = read_settings_file(path, problems);
    EXPECT_EQ(problems,
              std::vector<std::string>{"chenglan: " + path.toStdString() + " cannot be read"});
    EXPECT_TRUE(given.search_root.empty());
    EXPECT_TRUE(given.notice_page.empty());
}

// The whole order as start-up reads it, and the lines it writes for what it
// passes over.
TEST_F(SettingsFilesTest, BadValuesAreReportedByFileAndKeyAndTheNextSourceApplies) {
    write(file_in(user_folder()),
          "search-root=mirror.example\nnotice-url=http://user/n\n[x]\nnotice-url=http://x/n\n");
    write(file_in(system_folder(1)), "search-root=http://system1\nnotice-url=http://system1/n\n");
    write(file_in(system_folder(2)), "search-root=http://system2\n");
    ::setenv("CHENGLAN_SEARCH_ROOT", "ftp://variable", 1);

    testing::internal::CaptureStderr();
    const addresses::AddressesInUse in_use = addresses_in_force({});
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(in_use.search_root, Text("http://system1"));
    EXPECT_EQ(in_use.notice_page, Text("http://user/n"));
    // The files' own lines come as each file is read, before the choice.
    EXPECT_EQ(errors,
              "chenglan: ignored notice-url in " + file_in(user_folder()).toStdString() +
                  ", line 4: it stands in section [x]\n"
                  "chenglan: ignored CHENGLAN_SEARCH_ROOT: \"ftp://variable\" is not an http or "
                  "https address\n"
                  "chenglan: ignored search-root in " +
                  file_in(user_folder()).toStdString() +
                  ": \"mirror.example\" is not an http or https address: it does not begin "
                  "with http:// or https://; did you mean http://mirror.example?\n");
}

TEST_F(SettingsFilesTest, TheCommandLineComesBeforeEveryFile) {
    write(file_in(user_folder()), "search-root=http://user\n");
    const addresses::AddressesInUse in_use =
        addresses_in_force({.origin = addresses::Origin::command_line,
                            .file = {},
                            .search_root = "http://option",
                            .notice_page = {}});
    EXPECT_EQ(in_use.search_root, Text("http://option"));
}

}  // namespace
