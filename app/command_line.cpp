// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>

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

void add_qt_options(QCommandLineParser& parser) {
    for (const QtOption& qt_option : qt_options) {
        QCommandLineOption option(QString::fromLatin1(qt_option.name));
        if (qt_option.takes_value) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// What --help adds after the options: the short of the manual page, which
// gives the whole account.
constexpr const char* help_tail = R"(
Each address is taken from the first of these that gives it: the option, the
environment variable (CHENGLAN_SEARCH_ROOT, CHENGLAN_NOTICE_URL), the user's
settings file ($XDG_CONFIG_HOME/chenglan/chenglan.conf), the system's
($XDG_CONFIG_DIRS/chenglan/chenglan.conf), and last the program's own
placeholders, which reach no site: set the search site before searching.
Proxies are taken from the variables curl reads.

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

CommandLine mistake(const QString& line) {
    return {.addresses = {},
            .exit_code = usage_error,
            .message = "chenglan: " + line.toStdString() + "\nTry 'chenglan --help'.\n"};
}

CommandLine answered(std::string text) {
    return {.addresses = {}, .exit_code = 0, .message = std::move(text)};
}

struct AddressOption {
    QCommandLineOption option;
    std::string addresses::GivenAddresses::*field;
};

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
    const AddressOption address_options[] = {
        {QCommandLineOption(QString::fromLatin1(addresses::search_root_key),
                            QStringLiteral("The search site's root address."),
                            QStringLiteral("URL")),
         &addresses::GivenAddresses::search_root},
        {QCommandLineOption(QString::fromLatin1(addresses::notice_page_key),
                            QStringLiteral("The address of the notice page read at start-up."),
                            QStringLiteral("URL")),
         &addresses::GivenAddresses::notice_page},
    };
    parser.addOptions({help, version, address_options[0].option, address_options[1].option});
    add_qt_options(parser);

    if (!parser.parse(arguments)) return mistake(parser.errorText());
    if (parser.isSet(help)) return answered(help_text(parser));
    if (parser.isSet(version)) {
        return answered("chenglan " + workflow_texts().own_version.str() + "\n");
    }
    if (!parser.positionalArguments().isEmpty()) {
        return mistake(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().constFirst()));
    }
    CommandLine command_line;
    for (const AddressOption& address : address_options) {
        if (!parser.isSet(address.option)) continue;
        const std::string value = parser.value(address.option).toStdString();
        if (!addresses::is_web_address(value)) {
            return mistake(QStringLiteral("option --%1: %2")
                               .arg(address.option.names().constFirst(),
                                    QString::fromStdString(addresses::not_an_address(value))));
        }
        command_line.addresses.*address.field = value;
    }
    return command_line;
}

int answer(const CommandLine& command_line) {
    const int code = command_line.exit_code.value_or(0);
    std::fputs(command_line.message.c_str(), code == 0 ? stdout : stderr);
    std::fflush(nullptr);
    return code;
}
