// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <vector>

// The compiled form of a selector, shared by the parser that builds it and
// the matcher that runs it. Every pseudo-class that counts places among
// siblings is reduced to one of the four an+b kinds.

enum class Combinator { descendant, child, adjacent, sibling };

enum class AttributeOperator { exists, equals, includes, dash_match, prefix, suffix, substring };

struct SelectorList;

struct Condition {
    enum class Kind {
        id,
        class_name,
        attribute,
        nth_child,
        nth_last_child,
        nth_of_type,
        nth_last_of_type,
        only_child,
        only_of_type,
        empty,
        root,
        scope,
        // The element a relative selector (a :has() argument) hangs from.
        anchor,
        contains,
        is,
        negation,
        has,
    };
    Kind kind = Kind::id;
    std::string name;   // an attribute's name, ASCII lower case
    std::string value;  // the id, class, attribute value or text looked for
    AttributeOperator attribute_operator = AttributeOperator::exists;
    bool ignore_case = false;
    int a = 0;  // an+b
    int b = 0;
    std::shared_ptr<const SelectorList> argument;  // :is(), :not(), :has()
};

struct Compound {
    std::string tag;  // empty for any element
    int tag_id = 0;
    std::vector<Condition> conditions;
};

struct ComplexSelector {
    std::vector<Compound> compounds;
    // combinators[i] stands between compounds[i] and compounds[i + 1].
    std::vector<Combinator> combinators;
    // Starts with :root: looks at the whole tree, not the scope.
    bool from_root = false;
    // The subject has :scope: the scope itself is a candidate.
    bool subject_is_scope = false;
    // A descendant or sibling combinator with two parts or more on its left:
    // without remembering which elements matched a part, matching would try
    // the same ancestors again for every way the parts could line up.
    bool remembers = false;
};

struct SelectorList {
    std::vector<ComplexSelector> complexes;
};
