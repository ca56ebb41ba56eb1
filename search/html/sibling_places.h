// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

struct HtmlNode;

// Sets the places of the node's children among their siblings (child_index,
// element_children, element_index, type_index, type_index_from_end), once when
// the tree is built and again when a child is removed.
void number_children(HtmlNode& parent);
