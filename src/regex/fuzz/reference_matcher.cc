/*
 * Compiles a pattern into a tree with an explicit stack of open groups, then matches by computing
 * which positions each node can lead to from which. ends works bottom up: a set gives single
 * steps, a sequence chains its children through Compose, and the star and plus repetitions use
 * Closure. match reads the root's relation by end and then by start. It finds nothing until
 * compile has succeeded.
 */
#include "reference_matcher.h"

#include <utility>

namespace regex_fuzz {

using regex::CompileError;
using regex::PatternItemKind;

regex::CompileError ReferencePattern::compile(std::string_view pattern) {
  // Cleared first, so after an error the root is an empty sequence, for which match finds nothing.
  root_ = Tree{};
  if (pattern.size() > regex::kMaxPatternLength) return CompileError::kPatternTooLong;
  // One open group (the whole pattern at the bottom): its finished
  // alternatives and the sequence of the current one.
  struct Group {
    Tree alternatives{Tree::Kind::kAlternatives, {}, {}, false};
    Tree sequence;
  };
  std::vector<Group> groups(1);
  regex::PatternReader reader(pattern);
  for (;;) {
    regex::PatternItem item = reader.next();
    // Fetched anew each round, since growing groups can move its elements.
    Group& group = groups.back();
    std::vector<Tree>& sequence = group.sequence.children;
    switch (item.kind) {
      case PatternItemKind::kOperand:
        sequence.push_back(Tree{Tree::Kind::kSet, std::move(item.set), {}, true});
        group.alternatives.hasOperand = true;
        break;
      case PatternItemKind::kStar:
      case PatternItemKind::kPlus:
      case PatternItemKind::kQuestion: {
        // "()*" is refused because an empty group has no operand, while "(a|)*" passes.
        if (sequence.empty() || !sequence.back().hasOperand) return CompileError::kQuantifierWithoutOperand;
        Tree::Kind kind = item.kind == PatternItemKind::kStar   ? Tree::Kind::kStar
                          : item.kind == PatternItemKind::kPlus ? Tree::Kind::kPlus
                                                                : Tree::Kind::kOptional;
        Tree repeated{kind, {}, {}, true};
        // The quantifier wraps only the last item: in "ab*" the star holds b.
        repeated.children.push_back(std::move(sequence.back()));
        sequence.back() = std::move(repeated);
        break;
      }
      case PatternItemKind::kBar:
        group.alternatives.children.push_back(std::move(group.sequence));
        group.sequence = Tree{};
        break;
      case PatternItemKind::kOpen:
        if (reader.atEnd()) return CompileError::kGroupOpenAtEnd;
        groups.emplace_back();
        break;
      case PatternItemKind::kClose: {
        if (groups.size() == 1) return CompileError::kUnbalancedParentheses;
        // Moved out before pop_back, which destroys the group that the reference names.
        Tree closed = std::move(group.alternatives);
        closed.children.push_back(std::move(group.sequence));
        groups.pop_back();
        // An operand inside counts for the enclosing group too, so "(a)" is no empty pattern.
        groups.back().alternatives.hasOperand |= closed.hasOperand;
        groups.back().sequence.children.push_back(std::move(closed));
        break;
      }
      case PatternItemKind::kUnterminatedClass: return CompileError::kUnterminatedClass;
      case PatternItemKind::kEnd: {
        if (groups.size() != 1) return CompileError::kUnbalancedParentheses;
        if (!group.alternatives.hasOperand) return CompileError::kEmptyPattern;
        root_ = std::move(group.alternatives);
        root_.children.push_back(std::move(group.sequence));
        return CompileError::kNone;
      }
    }
  }
}

namespace {

using Positions = std::uint64_t;

// Positions reached by b from any position a reaches.
template <typename Relation>
Relation Compose(const Relation& a, const Relation& b) {
  // With a[0] = {1, 2}, b[1] = {3} and b[2] = {2}, result[0] becomes {2, 3}.
  Relation result{};
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j)
      if (a[i] >> j & 1) result[i] |= b[j];
  return result;
}

// Zero or more steps of r.
template <typename Relation>
Relation Closure(Relation r) {
  // Zero steps: each position reaches itself.
  for (std::size_t i = 0; i < r.size(); ++i) r[i] |= Positions{1} << i;
  // k, the position passed through, must be the outer loop: with steps 0 to 1 and 1 to 2, the
  // round for k = 1 adds 2 to r[0].
  for (std::size_t k = 0; k < r.size(); ++k)
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r[i] >> k & 1) r[i] |= r[k];
  return r;
}

}  // namespace

ReferencePattern::Relation ReferencePattern::ends(const Tree& tree, const std::vector<regex::Character>& text) const {
  Relation r{};
  switch (tree.kind) {
    case Tree::Kind::kSet:
      // text must not exceed kMaxText: with 63 characters the last end is bit 63, the highest
      // there is.
      for (std::size_t i = 0; i < text.size(); ++i)
        if (tree.set.contains(text[i])) r[i] = Positions{1} << (i + 1);
      return r;
    case Tree::Kind::kSequence:
      // Starts with every position reaching itself, so a sequence without children matches the
      // empty text.
      for (std::size_t i = 0; i < r.size(); ++i) r[i] = Positions{1} << i;
      for (const Tree& child : tree.children) r = Compose(r, ends(child, text));
      return r;
    case Tree::Kind::kAlternatives:
      for (const Tree& child : tree.children) {
        Relation c = ends(child, text);
        for (std::size_t i = 0; i < r.size(); ++i) r[i] |= c[i];
      }
      return r;
    case Tree::Kind::kStar: return Closure(ends(tree.children[0], text));
    case Tree::Kind::kPlus: {
      Relation once = ends(tree.children[0], text);
      return Compose(once, Closure(once));
    }
    case Tree::Kind::kOptional:
      r = ends(tree.children[0], text);
      for (std::size_t i = 0; i < r.size(); ++i) r[i] |= Positions{1} << i;
      return r;
  }
  return r;
}

std::optional<ReferenceMatch> ReferencePattern::match(const std::vector<regex::Character>& text) const {
  Relation r = ends(root_, text);
  // Ends are tried in rising order and starts within each, so "ab|b" on "ab" gives {0, 2}, not {1,
  // 2}; start < end leaves out empty matches.
  for (std::size_t end = 1; end <= text.size(); ++end)
    for (std::size_t start = 0; start < end; ++start)
      if (r[start] >> end & 1) return ReferenceMatch{start, end};
  return std::nullopt;
}

}  // namespace regex_fuzz
