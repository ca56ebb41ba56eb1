// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/personal_choices.h"

PersonalChoices::PersonalChoices(QObject& owner, MainWindow& window, WorkScheduler& scheduler,
                                 const SettingsInForce& settings, SiteChooser::SetSite set_site)
    : QObject(&owner),
      keeper_(*this, settings.history_folder,
              [this](const keyword_history::Keywords& keywords) { memory_.offer(keywords); }),
      memory_(*this, window, keeper_, settings),
      site_(*this, window, keeper_, scheduler, settings, std::move(set_site)) {}

PersonalChoices::~PersonalChoices() { keeper_.close(); }
