// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/site_roots.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_site.h"
#include "web/curl_session.h"

namespace {

const Text path("/s/%41/1/");

// A loopback port bound without listening: every connection to it is
// refused, and nobody else can take it while the test holds it.
class RefusingPort {
  public:
    RefusingPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        const bool bound =
            socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
        port_ = bound ? ntohs(address.sin_port) : 0;
    }
    ~RefusingPort() {
        if (socket_ >= 0) ::close(socket_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    [[nodiscard]] std::string root() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int port_ = 0;
};

// A label over 63 bytes cannot be put into a DNS query: the lookup fails
// without a packet leaving the machine.
const std::string unresolvable_root = "http://" + std::string(64, 'a') + ".invalid";

struct FallCase {
    const char* name;
    // The first root's answer; none for the roots that give no answer.
    test_site::Reply first_reply;
    bool first_answers;
    bool passed_over;
};

TEST(SiteRoots, TheNextRootIsTriedOnlyWhenOneFailsAsASite) {
    test_site::TestSite mirror([](const test_site::Request&) { return test_site::page("mirror"); });
    mirror.start();
    test_site::SharedReply first_reply;
    test_site::TestSite first([&](const test_site::Request&) { return first_reply.get(); });
    first.start();
    const RefusingPort refusing;

    const FallCase cases[] = {
        {"a 503", test_site::page("busy", 503), true, true},
        {"a 500", test_site::page("broken", 500), true, true},
        {"a 404 is the site's answer", test_site::page("none", 404), true, false},
        {"an empty page is a page without results", test_site::page(""), true, false},
        {"a page", test_site::page("first"), true, false},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        first_reply.set(c.first_reply);
        const RootPage read =
            fetch_from_roots({Text(first.url("")), Text(mirror.url(""))}, path, {});
        EXPECT_EQ(read.root, Text(c.passed_over ? mirror.url("") : first.url("")));
        EXPECT_EQ(Text(read.page.body), Text(c.passed_over ? "mirror" : c.first_reply.body));
        EXPECT_TRUE(read.moved_root.empty());
    }
    for (const std::string& dead : {refusing.root(), unresolvable_root}) {
        SCOPED_TRACE(dead);
        const RootPage read = fetch_from_roots({Text(dead), Text(mirror.url(""))}, path, {});
        EXPECT_EQ(read.root, Text(mirror.url("")));
        EXPECT_EQ(Text(read.page.body), Text("mirror"));
        EXPECT_EQ(mirror.requests().back().target, path.str());
    }
}

// When every root fails, the last one's failure is what the search shows.
TEST(SiteRoots, WhenEveryRootFailsTheLastOnesFailureStands) {
    const RefusingPort refusing;
    const RootPage read =
        fetch_from_roots({Text(refusing.root()), Text(unresolvable_root)}, path, {});
    EXPECT_EQ(read.root, Text(unresolvable_root));
    EXPECT_EQ(read.page.outcome, FetchOutcome::name_not_resolved);
}

struct MoveCase {
    const char* name;
    // Where the first root sends the page, and with which status; the
    // redirect is made to the second site.
    std::string location;
    int status;
    // The new root expected, as a path on the second site; none for no move.
    const char* moved_to;
};

TEST(SiteRoots, APermanentRedirectNamesTheRootItMovedTo) {
    test_site::TestSite moved([](const test_site::Request& request) {
        if (request.target == "/temporary") return test_site::redirect("/new/s/%41/1/", 302);
        return test_site::page("moved");
    });
    moved.start();
    test_site::SharedReply old_reply;
    test_site::TestSite old([&](const test_site::Request&) { return old_reply.get(); });
    old.start();

    const MoveCase cases[] = {
        {"301 to the same page elsewhere", moved.url(path.view()), 301, ""},
        {"308 under a folder elsewhere", moved.url("/new" + path.str()), 308, "/new"},
        {"301 to a home page: the site", moved.url("/"), 301, ""},
        {"302 is for now", moved.url(path.view()), 302, nullptr},
        {"307 is for now", moved.url(path.view()), 307, nullptr},
        {"301, then a 302 on the way", moved.url("/temporary"), 301, nullptr},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        old_reply.set(test_site::redirect(c.location, c.status));
        const RootPage read = fetch_from_roots({Text(old.url(""))}, path, {});
        EXPECT_EQ(Text(read.page.body), Text("moved"));
        EXPECT_EQ(read.root, Text(old.url("")));
        EXPECT_EQ(read.moved_root, c.moved_to != nullptr ? Text(moved.url(c.moved_to)) : Text());
    }
}

TEST(SiteRoots, AMovedAddressIsReadAsARoot) {
    struct Case {
        const char* root;
        const char* moved_address;
        const char* moved_root;
    };
    const Case cases[] = {
        {"http://old.example", "https://old.example/s/%41/1/", "https://old.example"},
        {"http://old.example", "http://new.example:8080/bt/s/%41/1/", "http://new.example:8080/bt"},
        {"http://old.example", "http://new.example/?from=old", "http://new.example"},
        {"http://old.example", "HTTP://OLD.example:80/s/%41/1/", ""},
        {"https://old.example/bt", "https://old.example:443/bt/s/%41/1/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved_address);
        EXPECT_EQ(moved_root(Text(c.root), path, Text(c.moved_address)), Text(c.moved_root));
    }
}

// With CHENGLAN_DEBUG, each root passed over is named in one line, with why
// and which root comes next, a password in it masked; without it, nothing
// is written.
TEST(SiteRoots, ARootPassedOverIsNamedInOneDebugLine) {
    test_site::TestSite mirror([](const test_site::Request&) { return test_site::page("mirror"); });
    mirror.start();
    test_site::TestSite busy([](const test_site::Request&) { return test_site::page("", 503); });
    busy.start();
    const RefusingPort refusing;
    const std::string guarded = "http://user:secret@" + refusing.root().substr(7);

    struct Case {
        std::string first_root;
        // The root as the line names it, and why it was passed over.
        std::string named;
        const char* why;
    };
    const Case cases[] = {
        {guarded, "http://user:****@" + refusing.root().substr(7), "refused"},
        {busy.url(""), busy.url(""), "HTTP error 503"},
        {unresolvable_root, unresolvable_root, "name not resolved"},
    };
    WebSettings debugging;
    debugging.report_transfers = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_root);
        init_web(debugging);
        testing::internal::CaptureStderr();
        const RootPage read =
            fetch_from_roots({Text(c.first_root), Text(mirror.url(""))}, path, {});
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read.root, Text(mirror.url("")));

        std::vector<std::string> passed_over;
        std::istringstream lines(written);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" passed over: ") != std::string::npos) passed_over.push_back(line);
        }
        EXPECT_EQ(passed_over,
                  std::vector<std::string>{"chenglan: search root " + c.named +
                                           " passed over: " + c.why + "; trying " + mirror.url("")})
            << written;
        EXPECT_EQ(written.find("secret"), std::string::npos) << written;
    }

    init_web();
    testing::internal::CaptureStderr();
    static_cast<void>(fetch_from_roots({Text(guarded), Text(mirror.url(""))}, path, {}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
