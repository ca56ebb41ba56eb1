// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "search/workflows.h"
#include "text/text.h"

class WindowOperations;
class ResultSearch;
struct NoticeReading;

// The main window's entry points over the real workflows. The references must
// outlive every worker, which they do: the process ends without tearing them
// down. `notice_ahead`, when not null, is a reading of the notice page begun
// at start-up (read_notice_ahead): the first update check takes it, and every
// later one reads the page anew.
[[nodiscard]] Workflows make_workflows(WindowOperations& window, ResultSearch& result_search,
                                       const Text& notice_address,
                                       std::shared_ptr<NoticeReading> notice_ahead = nullptr);
