#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The work of bench/definition_bench.cpp done in Python with lxml and cssselect.

    definition_peer.py PAGE ROWS CHECKSUM [RUNS]

Reads PAGE (written by `definition_bench --page`) through the same definition:
the rows, and in each its title, page and magnet link, with the same values
(checked against the ROWS and CHECKSUM the C++ side printed before any timing).
Prints the median seconds per page over RUNS readings.
"""

import re
import statistics
import sys
import time
from urllib.parse import urljoin

from cssselect import HTMLTranslator
from lxml import etree, html

PAGE_ADDRESS = "http://index.test/s/?q=film"

# cssselect's own translator: lxml's adds a :contains() that folds case, which
# the definition format's does not. lxml builds no tbody, so the rows are the
# table's children; cssselect 1.2 takes no attribute selector inside :has(),
# so the row test is its translation of the inner selector as a predicate.
_css = HTMLTranslator()


def _xpath(selector, prefix="descendant-or-self::"):
    return etree.XPath(_css.css_to_xpath(selector, prefix=prefix))


ROWS = etree.XPath(
    _css.css_to_xpath("table#searchResult > tr")
    + "["
    + _css.css_to_xpath('a[href^="magnet:"]', prefix="descendant::")
    + "]"
)
SIZE = _xpath('font.detDesc:contains("Size")')
TITLE = _xpath('div.detName > a[href*="/torrent/"]')
DETAILS = _xpath("a.detLink")
MAGNET = _xpath('a[href^="magnet:"]')

SIZE_NUMBER = re.compile(r"Size ([\d.]+)")
RESOLUTION = re.compile(r"\s+(\d{3,4}p)\s+x264$")
# Blanks as HTML counts them: a no-break space is not one.
BLANKS = re.compile(r"[ \t\n\r\f]+")


def shown(text):
    return BLANKS.sub(" ", text).strip(" \t\n\r\f")


def first(xpath, row):
    found = xpath(row)
    return found[0] if found else None


def read_row(row):
    size_element = first(SIZE, row)
    size_text = shown(size_element.text_content()) if size_element is not None else ""
    size_match = SIZE_NUMBER.search(size_text)
    size = size_match.group(1) if size_match else ""
    title = RESOLUTION.sub(r" [\1]", shown(first(TITLE, row).text_content()))
    title = shown(f"{title} ({size} GiB)")
    details = urljoin(PAGE_ADDRESS, first(DETAILS, row).get("href"))
    magnet = first(MAGNET, row).get("href")
    return title, details, magnet


def read_page(page):
    document = html.document_fromstring(page)
    return [read_row(row) for row in ROWS(document)]


def checksum(rows):
    hash_ = 14695981039346656037
    for row in rows:
        for value in row:
            for byte in value.encode() + b"\n":
                hash_ = ((hash_ ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{hash_:016x}"


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    page = open(sys.argv[1], "rb").read()
    rows, expected = int(sys.argv[2]), sys.argv[3]
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 9
    read = read_page(page)
    if len(read) != rows or checksum(read) != expected:
        sys.exit(f"not the same work: {len(read)} rows, checksum {checksum(read)}; "
                 f"the C++ side read {rows} rows, checksum {expected}; first row {read[:1]}")
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        read_page(page)
        times.append(time.perf_counter() - start)
    print(f"{statistics.median(times):.6f}")


if __name__ == "__main__":
    main()
