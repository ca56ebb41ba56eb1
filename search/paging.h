// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a paging command does with the rows of the page it reads: 下一页
// shows them in place of the list, 加入下一页 adds them after its rows.
enum class Paging { replace_list, append_to_list };
