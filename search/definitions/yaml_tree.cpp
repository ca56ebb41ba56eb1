// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/yaml_tree.h"

#include <yaml-cpp/emitterstyle.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "search/definitions/yaml_reader.h"

namespace definitions {

namespace {

int line_of(const YAML::Mark& mark) { return mark.is_null() || mark.line < 0 ? 0 : mark.line + 1; }

// Turns the parser's events into nodes. yaml-cpp numbers anchors within a
// document, so their names are forgotten at each document's start.
class TreeBuilder final : public YAML::EventHandler {
  public:
    TreeBuilder(std::deque<YamlNode>& nodes, std::vector<const YamlNode*>& documents,
                std::size_t bytes)
        : nodes_(nodes),
          documents_(documents),
          most_nodes_(std::min(2 * bytes + 2, most_yaml_nodes)) {}

    void OnDocumentStart(const YAML::Mark& /*mark*/) override {
        open_.clear();
        anchors_.clear();
        root_ = nullptr;
    }
    void OnDocumentEnd() override {
        documents_.push_back(root_ != nullptr ? root_ : &make(YamlNode::Kind::null, {}, 0));
    }

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        attach(make(YamlNode::Kind::null, mark, anchor));
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        count(mark);
        const auto named = anchors_.find(anchor);
        if (named == anchors_.end())
            refuse(line_of(mark), "not valid YAML: an alias without its anchor");
        attach(*named->second);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& /*tag*/, YAML::anchor_t anchor,
                  const std::string& value) override {
        YamlNode& node = make(YamlNode::Kind::scalar, mark, anchor);
        node.scalar = value;
        attach(node);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string& /*tag*/, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value /*style*/) override {
        open(make(YamlNode::Kind::sequence, mark, anchor));
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string& /*tag*/, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value /*style*/) override {
        open(make(YamlNode::Kind::map, mark, anchor));
    }
    void OnMapEnd() override { close(); }

  private:
    void count(const YAML::Mark& mark) {
        if (++made_ <= most_nodes_) return;
        refuse(line_of(mark),
               made_ > most_yaml_nodes
                   ? "more YAML nodes than any site definition has"
                   : "not valid YAML: yaml-cpp reads more nodes than the file holds");
    }

    YamlNode& make(YamlNode::Kind kind, const YAML::Mark& mark, YAML::anchor_t anchor) {
        count(mark);
        YamlNode& node = nodes_.emplace_back();
        node.kind = kind;
        node.line = line_of(mark);
        if (anchor != YAML::NullAnchor) anchors_[anchor] = &node;
        return node;
    }

    void attach(const YamlNode& node) {
        if (open_.empty()) {
            root_ = &node;
        } else {
            open_.back()->children.push_back(&node);
        }
    }
    void open(YamlNode& node) {
        attach(node);
        open_.push_back(&node);
    }
    void close() {
        if (!open_.empty()) open_.pop_back();
    }

    std::deque<YamlNode>& nodes_;
    std::vector<const YamlNode*>& documents_;
    const std::size_t most_nodes_;
    std::size_t made_ = 0;
    std::vector<YamlNode*> open_;
    std::map<YAML::anchor_t, const YamlNode*> anchors_;
    const YamlNode* root_ = nullptr;
};

}  // namespace

YamlTree::YamlTree(std::string_view bytes) {
    std::istringstream stream{std::string(bytes)};
    YAML::Parser parser(stream);
    TreeBuilder builder(nodes_, documents_, bytes.size());
    while (parser.HandleNextDocument(builder)) {
    }
}

}  // namespace definitions
