// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/result_model.h"

#include "app/qt_text.h"
#include "web/url_parts.h"

namespace {

constexpr Qt::Alignment left_aligned = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

ResultModel::ResultModel(QObject* parent)
    : QAbstractTableModel(parent), headings_{ui_text("标题"), ui_text("下站地址")} {
    batch_timer_.setSingleShot(true);
    batch_timer_.setInterval(batch_milliseconds);
    connect(&batch_timer_, &QTimer::timeout, this, &ResultModel::show_pending_rows);
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || !holds(index.row(), index.column())) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole: {
            const Text& text = rows_[static_cast<std::size_t>(index.row())]
                                    [static_cast<std::size_t>(index.column())];
            // An address keeps its password for its own site's requests; the
            // list shows it masked, as everything else that names it does.
            return to_qstring(index.column() == address_column ? shown_address(text) : text);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(left_aligned);
        default:
            return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= column_count) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (role) {
        case Qt::DisplayRole:
            return headings_[static_cast<std::size_t>(section)];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(left_aligned);
        default:
            return {};
    }
}

Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ResultModel::clear() {
    beginResetModel();
    batch_timer_.stop();
    // Not clear() nor assigning {}, which both keep the room of the longest
    // list ever shown for the rest of the program's life: the swap hands it
    // to a temporary that frees it.
    decltype(rows_)().swap(rows_);
    shown_ = 0;
    endResetModel();
}

int ResultModel::add_row() {
    const int row = static_cast<int>(rows_.size());
    rows_.emplace_back();
    if (!batch_timer_.isActive()) batch_timer_.start();
    return row;
}

void ResultModel::set_cell(int row, int column, const Text& text) {
    if (!holds(row, column)) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    // A row not yet announced is drawn from its cells when it is.
    if (static_cast<std::size_t>(row) >= shown_ || column >= column_count) return;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

Text ResultModel::cell(int row, int column) const {
    if (!holds(row, column)) return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ResultModel::show_pending_rows() {
    batch_timer_.stop();
    if (shown_ == rows_.size()) return;
    beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(rows_.size()) - 1);
    shown_ = rows_.size();
    endInsertRows();
}

bool ResultModel::holds(int row, int column) const {
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() && column >= 0 &&
           column <= link_column;
}
