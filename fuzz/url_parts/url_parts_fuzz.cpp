// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_input.h"
#include "web/curl_transfer.h"
#include "web/request_escape.h"
#include "web/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const Text url = input.part(0);

    const UrlParts parts = split_url(url);
    const Text& host = parts.host;
    // Letters are lower-cased; a trail byte of a GBK character is no letter.
    for (std::size_t at = 0; at < host.size(); at += host.byte(at) >= 0x80 ? 2 : 1) {
        fuzz_require(host.byte(at) < 'A' || host.byte(at) > 'Z', "the host is lower-cased");
    }
    fuzz_require(parts.host_and_port.view().starts_with(host.view()),
                 "the host and port begin with the host");
    fuzz_require(contains(url, parts.user) && contains(url, parts.password),
                 "user and password are pieces of the address");

    const Text& path = parts.path;
    fuzz_require(path.view().starts_with("/"), "the path begins with a slash");
    fuzz_require(
        path.size() == 1 || contains(url, path) || contains(url, Text(path.view().substr(1))),
        "the path comes from the address");

    fuzz_require(url_host(url) == host && url_host(url, true) == parts.host_and_port &&
                     url_port(url) == parts.port && url_path(url) == path &&
                     is_secure_address(url) == parts.secure,
                 "the readings of the address are the parts of its one reading");

    // What a request is sent to: read again, it names the same host, port
    // and path (the path as the request line carries it).
    if (!parts.malformed()) {
        const UrlParts again = split_url(Text(transfer_url(parts)));
        fuzz_require(!again.malformed() && again.host == host && again.port == parts.port &&
                         again.path == Text(escape_request_bytes(path.view(), true)) &&
                         again.secure == parts.secure,
                     "an address that is not malformed joins back to the same parts");
    }
    return 0;
}
