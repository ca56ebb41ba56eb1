// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "search/search_site.h"

// For the workflows' own files only.
//
// The definition of the site the list shown came from, on whose terms its
// rows' links are followed (its header lines, its pace, where its pages hold
// the magnet link); none for the built-in site. Set on the window's thread
// with each list; read by the workers that follow a row's links, which may
// run while a new list comes.
class ListSite {
  public:
    void set(std::optional<DefinitionSite> site) {
        const std::lock_guard lock(mutex_);
        site_ = std::move(site);
    }
    [[nodiscard]] std::optional<DefinitionSite> get() const {
        const std::lock_guard lock(mutex_);
        return site_;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<DefinitionSite> site_;
};
