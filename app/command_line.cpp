// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>
#include <string_view>
#include <vector>

#include "search/settings_file.h"
#include "search/shown_text.h"
#include "search/texts.h"

namespace {

constexpr int usage_error = 2;

// Qt's own options, which the window system takes from the same arguments
// later on. Declared so that they are not refused; never shown in the help.
struct QtOption {
    const char* name;
    bool takes_value;
};
constexpr QtOption qt_options[] = {
    // QGuiApplication's.
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"reverse", false},
    {"testability", false},
    // QApplication's.
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"qdevel", false},
    {"qdebug", false},
    // QCoreApplication's.
    {"qmljsdebugger", true},
    // The X11 platform's.
    {"display", true},
    {"name", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false}};

QList<QCommandLineOption> qt_option_list() {
    QList<QCommandLineOption> options;
    for (const QtOption& qt_option : qt_options) {
        QCommandLineOption option(QString::fromLatin1(qt_option.name));
        if (qt_option.takes_value) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    }
    return options;
}

// What --help adds after the options: the short of the manual page, which
// gives the whole account.
constexpr const char* help_tail = R"(
Each setting is taken from the first of these that gives it: the option, the
environment variable (CHENGLAN_SEARCH_ROOT, CHENGLAN_NOTICE_URL), the user's
settings file ($XDG_CONFIG_HOME/chenglan/chenglan.conf), the system's
($XDG_CONFIG_DIRS/chenglan/chenglan.conf), and last the program's own: the
update check on, and placeholder addresses that reach no site: set the search
site before searching (the first search asks for it). The settings files
take the keys search-root, notice-url, update-check, history (on or off) and
site, one "key=value" a line, outside any section or under [General]; a
section [site:ID] holds the settings of the site definition ID. The window
writes the user's file only to set the search site or the history from the
keyword box's menu. history (off unless turned on; a system's history=off
keeps it off) keeps searched keywords in $XDG_STATE_HOME/chenglan/history.
A search-root value may hold several addresses parted by blanks, tried in
order: the next only when one cannot be reached or answers 5xx.

Proxies are taken from the variables curl reads.

Site definitions are read from the files *.yml and *.yaml in chenglan/sites/
under $XDG_DATA_HOME (~/.local/share), then under each folder of
$XDG_DATA_DIRS; a user's own file hides a system file of the same id.
--list-sites shows each file and whether it can be read, or why not.
--site ID (or site=ID in a settings file) searches the site ID; a search-root
given then stands for the site's own addresses (a mirror).

CHENGLAN_DEBUG set to any value but the empty one (0 too) writes a line to
standard error for each transfer that ends without a whole answer or with
an HTTP error status, for a page in a charset the program does not know,
and for a notice page not read within its limit, and lets xdg-open write
there what it writes.

Each long option may be written with one dash as well, as -version or
-search-root URL.

Qt's own options, such as -platform NAME, are accepted.

The manual page chenglan(1) describes the addresses, the settings files, the
variables, the proxies and what a site must serve.
)";

// Qt's usage line names the program by the path it was started with, or by
// a placeholder before the window system has started: it is our own here.
std::string help_text(const QCommandLineParser& parser) {
    const QString text = parser.helpText();
    return "Usage: chenglan [options]\n" +
           text.mid(text.indexOf(QLatin1Char('\n')) + 1).toStdString() + help_tail;
}

CommandLine mistake(const std::string& line) {
    CommandLine refused;
    refused.exit_code = usage_error;
    refused.message = "chenglan: " + line + "\nTry 'chenglan --help'.\n";
    return refused;
}

CommandLine answered(std::string text) {
    CommandLine answer;
    answer.exit_code = 0;
    answer.message = std::move(text);
    return answer;
}

std::string shown(const QString& argument) {
    return shown_text::quoted(argument.toLocal8Bit().toStdString());
}

// The first mistake in the options' form, in the words of this program, with
// each option named as it was typed, dashes and all: an option that is not
// one, a value missing at the end, a value given to an option that takes
// none. Qt's parser finds the same mistakes, but names an unknown option
// without its dashes, and speaks in a style of its own. Its way of reading is
// kept: an option that takes a value takes the next argument whatever it is,
// and "--" ends the options.
std::string form_mistake(const QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                         const QStringList& arguments) {
    const auto takes_value = [&](const QString& name) -> std::optional<bool> {
        for (const QCommandLineOption& option : options) {
            if (option.names().contains(name)) return !option.valueName().isEmpty();
        }
        return std::nullopt;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--")) break;
        if (!argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-")) continue;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString typed = equals < 0 ? argument : argument.left(equals);
        const QString name = typed.mid(typed.startsWith(QStringLiteral("--")) ? 2 : 1);
        const std::optional<bool> value_taken = takes_value(name);
        if (!value_taken) return "unknown option " + shown(typed);
        if (*value_taken && equals < 0) {
            if (i + 1 == arguments.size()) {
                return "option " + typed.toStdString() + " needs a value";
            }
            ++i;
        } else if (!*value_taken && equals >= 0) {
            return "option " + typed.toStdString() + " takes no value";
        }
    }
    // Not reached while the two readings agree.
    return parser.errorText().toStdString();
}

// How `option` was typed last (the one whose value counts): "--search-root",
// "-search-root" or "--search-root=…" alike.
std::string typed_name(const QCommandLineOption& option, const QStringList& arguments) {
    const QString name = option.names().constFirst();
    for (qsizetype i = arguments.size() - 1; i > 0; --i) {
        const QString typed = arguments[i].section(QLatin1Char('='), 0, 0);
        if (typed == QStringLiteral("-") + name || typed == QStringLiteral("--") + name) {
            return typed.toStdString();
        }
    }
    return "--" + name.toStdString();
}

}  // namespace

QStringList arguments_of(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine read_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform xcb" is one option, as Qt reads it, not six letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Searches a BitTorrent index site and opens magnet links."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    const QCommandLineOption no_update_check(
        QStringLiteral("no-update-check"),
        QStringLiteral("Does not read the notice page at start-up to look for a new version."));
    const QCommandLineOption list_sites(
        QStringLiteral("list-sites"),
        QStringLiteral("Lists the site definitions found, one line each: id, name, whether the "
                       "program can read the site, and the file or the reason; then ends."));
    const QCommandLineOption site(
        QString::fromLatin1(settings_file::site_key),
        QStringLiteral("The site definition to search, by its id (see --list-sites)."),
        QStringLiteral("ID"));
    const QCommandLineOption search_root(
        QString::fromLatin1(addresses::search_root_key),
        QStringLiteral("The search site's root address; several, parted by blanks or given "
                       "as more options, are tried in order, each when the one before "
                       "cannot be reached."),
        QStringLiteral("URL"));
    const QCommandLineOption notice_page(
        QString::fromLatin1(addresses::notice_page_key),
        QStringLiteral("The address of the notice page read at start-up."), QStringLiteral("URL"));
    const QList<QCommandLineOption> options =
        QList<QCommandLineOption>{help,       version, search_root, notice_page, no_update_check,
                                  list_sites, site} +
        qt_option_list();
    parser.addOptions(options);

    if (!parser.parse(arguments)) return mistake(form_mistake(parser, options, arguments));
    if (!parser.positionalArguments().isEmpty()) {
        return mistake("unexpected argument " + shown(parser.positionalArguments().constFirst()));
    }
    const auto refused = [&](const QCommandLineOption& option, std::string_view value) {
        return mistake("option " + typed_name(option, arguments) + ": " +
                       addresses::not_an_address(value));
    };
    CommandLine command_line;
    // Each --search-root adds its roots after those of the ones before it.
    for (const QString& value : parser.values(search_root)) {
        const std::vector<std::string> roots = addresses::split_roots(value.toStdString());
        if (roots.empty()) return refused(search_root, "");
        for (const std::string& root : roots) {
            if (!addresses::is_web_address(root)) return refused(search_root, root);
            command_line.addresses.search_roots.push_back(root);
        }
    }
    if (parser.isSet(notice_page)) {
        const std::string value = parser.value(notice_page).toStdString();
        if (!addresses::is_web_address(value)) return refused(notice_page, value);
        command_line.addresses.notice_page = value;
    }
    if (parser.isSet(site)) {
        command_line.site = parser.value(site).trimmed().toStdString();
        if (command_line.site.empty()) {
            return mistake("option " + typed_name(site, arguments) + ": the value is empty");
        }
    }
    if (parser.isSet(help)) return answered(help_text(parser));
    if (parser.isSet(version)) {
        return answered("chenglan " + workflow_texts().own_version.str() + "\n");
    }
    command_line.list_sites = parser.isSet(list_sites);
    if (parser.isSet(no_update_check)) command_line.update_check = false;
    command_line.platform = parser.value(QStringLiteral("platform"));
    command_line.display = parser.value(QStringLiteral("display"));
    return command_line;
}

int answer(const CommandLine& command_line) {
    const int code = command_line.exit_code.value_or(0);
    std::fputs(command_line.message.c_str(), code == 0 ? stdout : stderr);
    std::fflush(nullptr);
    return code;
}
