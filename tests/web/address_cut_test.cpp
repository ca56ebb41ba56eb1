// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/address_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The two readings of a scheme side by side: RFC 3986's, which a reference
// has ("localhost" of "localhost:8080"), and the web address's, which needs
// "://" after it; with where the authority and its user information lie.
TEST(AddressCut, EachReadingFindsTheSchemeAuthorityAndUserInformation) {
    struct Case {
        const char* address;
        const char* rfc_scheme;
        const char* web_scheme;
        const char* user_info;  // nullptr: none
        const char* host_port;
        const char* rest;
    };
    const Case cases[] = {
        {"http://u:p@h:1/x?q#f", "http", "http", "u:p", "h:1", "/x?q#f"},
        {"HTTPS://h", "HTTPS", "HTTPS", nullptr, "h", ""},
        {"localhost:8080/x", "localhost", "", nullptr, "localhost:8080", "/x"},
        {"javascript:alert(1)", "javascript", "", nullptr, "javascript:alert(1)", ""},
        {"a+b.c-d://h?q", "a+b.c-d", "a+b.c-d", nullptr, "h", "?q"},
        {"1a://h", "", "", nullptr, "1a:", "//h"},
        {"http:/h/x", "http", "", nullptr, "http:", "/h/x"},
        {"//h/x", "", "", nullptr, "", "//h/x"},
        {"h#f@g", "", "", nullptr, "h", "#f@g"},
        {"http://a@b@c/", "http", "http", "a@b", "c", "/"},
        {"", "", "", nullptr, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.address);
        EXPECT_EQ(scheme_of(test.address), test.rfc_scheme);
        const AddressCut cut = cut_web_address(test.address, AddressCode::utf8);
        EXPECT_EQ(cut.scheme, test.web_scheme);
        EXPECT_EQ(cut.has_user_info, test.user_info != nullptr);
        if (test.user_info != nullptr) {
            EXPECT_EQ(cut.user_info, test.user_info);
        }
        EXPECT_EQ(cut.host_port, test.host_port);
        EXPECT_EQ(cut.rest, test.rest);
        const std::string address = test.address;
        EXPECT_EQ(address.substr(cut.authority_end), test.rest);
    }
    EXPECT_TRUE(scheme_is("HtTpS://h", "https"));
    EXPECT_FALSE(scheme_is("https-x://h", "https"));
    EXPECT_FALSE(scheme_is("http", "http"));
}

// In GBK the trail byte of a character may be "@": stepping over characters
// finds the real "@" only, where a byte-by-byte reading finds both.
TEST(AddressCut, AGbkAddressIsReadStepByCharacter) {
    const std::string address = "http://\x81@x@h/";
    const AddressCut gbk = cut_web_address(address, AddressCode::gbk);
    EXPECT_EQ(gbk.user_info, "\x81@x");
    EXPECT_EQ(gbk.host_port, "h");
    const std::string lone_trail = "http://\x81@h/";
    EXPECT_FALSE(cut_web_address(lone_trail, AddressCode::gbk).has_user_info);
    EXPECT_TRUE(cut_web_address(lone_trail, AddressCode::utf8).has_user_info);
}

}  // namespace
