#include "regex/regex.h"

#include <algorithm>
#include <new>
#include <utility>

#include "regex/pattern_reader.h"
#include "regex/utf8_supply.h"

namespace regex {

namespace {

using NodeIndex = std::int32_t;
constexpr NodeIndex kNoNode = Node::kNoNode;
constexpr Position kEmptySlot = Node::kEmptySlot;

// Builds the automaton item by item. The state: cur, the node under
// construction (it has neither a set nor empty moves yet); last, the first
// node of the most recent operand (cur when there is none); altStart, the
// first node of the current alternative; altEnd, the last node of the
// previous alternative (altStart for the first alternative); and a stack
// of the same for the enclosing groups.
//
// Every item adds at most two nodes, and the first item at most one, so a
// pattern of n bytes takes at most 2n nodes.
class Compiler {
 public:
  Compiler(std::string_view pattern, std::vector<Node>& nodes) : reader_(pattern), nodes_(nodes) {
    nodes_.emplace_back();
  }

  // Compiles the whole pattern; final is then the accepting node.
  CompileError run(NodeIndex& final) {
    for (;;) {
      PatternItem item = reader_.next();
      CompileError error = CompileError::kNone;
      switch (item.kind) {
        case PatternItemKind::kOperand: operand(std::move(item.set)); break;
        case PatternItemKind::kStar:
        case PatternItemKind::kPlus:
        case PatternItemKind::kQuestion: error = quantifier(item.kind); break;
        case PatternItemKind::kBar: alternative(); break;
        case PatternItemKind::kOpen: error = open(); break;
        case PatternItemKind::kClose: error = closeGroup(); break;
        case PatternItemKind::kUnterminatedClass: return CompileError::kUnterminatedClass;
        case PatternItemKind::kEnd: return end(final);
      }
      if (error != CompileError::kNone) return error;
    }
  }

 private:
  // What a group saves of the state around it.
  struct Group {
    NodeIndex last, altStart, altEnd;
    NodeIndex start;  // the node that enters the group
    bool outerHasOperand;
  };

  NodeIndex newNode() {
    nodes_.emplace_back();
    return static_cast<NodeIndex>(nodes_.size() - 1);
  }

  // The operand's characters go into cur, which moves on to a new node.
  void operand(CharacterSet set) {
    NodeIndex next = newNode();
    nodes_[cur_].set = std::move(set);
    nodes_[cur_].next = next;
    last_ = cur_;
    cur_ = next;
    hasOperand_ = true;
  }

  // The operand from last to cur is moved into a copy M of node last, and
  // last becomes a branching node that enters M. M may move on to cur
  // (skip: '*', '?'); cur may go back to M (repeat: '*', '+') or on to a
  // new node.
  CompileError quantifier(PatternItemKind kind) {
    if (last_ == cur_) return CompileError::kQuantifierWithoutOperand;
    NodeIndex copy = newNode();
    nodes_[copy] = nodes_[last_];
    nodes_[last_] = Node{};
    nodes_[last_].link2 = copy;
    if (kind != PatternItemKind::kPlus) {
      // An operand node has both empty moves free; a node that enters a
      // group or an earlier quantifier has link1 free.
      Node& m = nodes_[copy];
      (m.link2 == kNoNode ? m.link2 : m.link1) = cur_;
    }
    if (kind != PatternItemKind::kQuestion) {
      NodeIndex after = newNode();
      nodes_[cur_].link1 = copy;
      nodes_[cur_].link2 = after;
      cur_ = after;
    }
    return CompileError::kNone;
  }

  // Each alternative's end is chained to the end of the following one, and
  // each alternative's first node to the first node of the next.
  void alternative() {
    closeAlternatives();
    altEnd_ = cur_;
    NodeIndex next = newNode();
    cur_ = last_ = next;
    nodes_[altStart_].link1 = next;
    altStart_ = next;
  }

  // The group is entered from cur through an empty move into a node of its
  // own, so that the alternatives inside never share a node with the
  // constructs around the group.
  CompileError open() {
    if (reader_.atEnd()) return CompileError::kGroupOpenAtEnd;
    groups_.push_back({last_, altStart_, altEnd_, cur_, hasOperand_});
    NodeIndex inside = newNode();
    nodes_[cur_].link2 = inside;
    cur_ = last_ = altStart_ = altEnd_ = inside;
    hasOperand_ = false;
    return CompileError::kNone;
  }

  // A quantifier after ')' applies to the group; a group without any
  // operand is nothing to repeat.
  CompileError closeGroup() {
    if (groups_.empty()) return CompileError::kUnbalancedParentheses;
    closeAlternatives();
    Group group = groups_.back();
    groups_.pop_back();
    altStart_ = group.altStart;
    altEnd_ = group.altEnd;
    last_ = hasOperand_ ? group.start : cur_;
    hasOperand_ = hasOperand_ || group.outerHasOperand;
    return CompileError::kNone;
  }

  CompileError end(NodeIndex& final) {
    closeAlternatives();
    if (!groups_.empty()) return CompileError::kUnbalancedParentheses;
    if (!hasOperand_) return CompileError::kEmptyPattern;
    final = cur_;
    return CompileError::kNone;
  }

  void closeAlternatives() {
    if (altEnd_ != altStart_) nodes_[altEnd_].link2 = cur_;
  }

  PatternReader reader_;
  std::vector<Node>& nodes_;
  NodeIndex cur_ = 0, last_ = 0, altStart_ = 0, altEnd_ = 0;
  bool hasOperand_ = false;  // in the current group, or the whole pattern
  std::vector<Group> groups_;
};

// The nodes reachable from node `from` by empty moves, itself included.
std::vector<NodeIndex> Closure(const std::vector<Node>& nodes, NodeIndex from) {
  std::vector<NodeIndex> reached;
  std::vector<bool> seen(nodes.size(), false);
  std::vector<NodeIndex> work{from};
  while (!work.empty()) {
    NodeIndex i = work.back();
    work.pop_back();
    if (i == kNoNode || seen[static_cast<std::size_t>(i)]) continue;
    seen[static_cast<std::size_t>(i)] = true;
    reached.push_back(i);
    work.push_back(nodes[static_cast<std::size_t>(i)].link1);
    work.push_back(nodes[static_cast<std::size_t>(i)].link2);
  }
  return reached;
}

// The union of the sets of the nodes reachable from node 0 by empty moves.
CharacterSet StartSet(const std::vector<Node>& nodes) {
  CharacterSet start;
  for (NodeIndex i : Closure(nodes, 0)) start.widenToInclude(nodes[static_cast<std::size_t>(i)].set);
  return start;
}

// The characters every match begins with, and whether every match is
// exactly those. While the nodes a path can be in after the characters so
// far hold a single node that consumes, and it consumes a single
// character, that character comes next in every match. Once the accepting
// node is among them, each occurrence of the characters is a match, and
// the first one ends before any other match can.
struct LiteralPrefix {
  std::string bytes;
  bool whole = false;
};

LiteralPrefix FindLiteralPrefix(const std::vector<Node>& nodes, NodeIndex final) {
  LiteralPrefix prefix;
  NodeIndex node = 0;
  for (std::size_t length = 0; length < nodes.size(); ++length) {
    std::vector<NodeIndex> reached = Closure(nodes, node);
    if (std::find(reached.begin(), reached.end(), final) != reached.end()) {
      // The empty match is never reported: the accepting node counts only
      // after a character.
      prefix.whole = length > 0;
      return prefix;
    }
    NodeIndex consuming = kNoNode;
    for (NodeIndex i : reached) {
      if (nodes[static_cast<std::size_t>(i)].set.empty()) continue;
      if (consuming != kNoNode) return prefix;
      consuming = i;
    }
    if (consuming == kNoNode) return prefix;
    const Node& n = nodes[static_cast<std::size_t>(consuming)];
    std::optional<Character> c = n.set.single();
    // A stray byte of the text may be a part of a valid character there,
    // so only valid characters are looked for by their bytes.
    if (!c || *c >= kInvalidByteBase) return prefix;
    prefix.bytes += EncodeUtf8(*c);
    node = n.next;
  }
  return prefix;
}

// What a byte of the text says about a match beginning there: a byte
// below 0x80 is a character alone, one of the start set or not; any other
// byte may begin a character of the start set.
std::array<bool, 256> StartBytes(const CharacterSet& start) {
  std::array<bool, 256> bytes{};
  for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = b >= 0x80 || start.contains(static_cast<Character>(b));
  return bytes;
}

// The characters delivered by a caller's function; nothing to skip.
struct FunctionSupply {
  const NextChar& nextChar;
  bool operator()(Character& c, Position& p) { return nextChar(c, p); }
  bool skipToStart() { return true; }
};

// The characters of a text in memory, skipping where no match can begin:
// to the next occurrence of the literal prefix, or else to the next byte
// that can begin one. Both leave the supply at the start of a character:
// an ASCII byte or a lead byte is never inside a valid sequence.
struct PieceSupply {
  Utf8CharacterSupply characters;
  const std::string& prefix;
  const std::array<bool, 256>& startBytes;

  bool operator()(Character& c, Position& p) { return characters(c, p); }
  bool skipToStart() {
    const TextPieces& text = characters.text();
    std::optional<Position> start = prefix.empty()
                                        ? text.findMarked(startBytes, characters.next(), characters.end())
                                        : text.find(prefix, characters.next(), characters.end());
    if (!start) return false;
    characters.skipTo(*start);
    return true;
  }
};

}  // namespace

CompileError CompiledPattern::compile(std::string_view pattern) {
  clear();
  if (pattern.size() > kMaxPatternLength) return CompileError::kPatternTooLong;
  CompileError error = CompileError::kNone;
  try {
    nodes_.reserve(2 * pattern.size() + 1);
    error = Compiler(pattern, nodes_).run(final_);
    if (error == CompileError::kNone) {
      startSet_ = StartSet(nodes_);
      startBytes_ = StartBytes(startSet_);
      LiteralPrefix prefix = FindLiteralPrefix(nodes_, final_);
      prefix_ = std::move(prefix.bytes);
      literal_ = prefix.whole;
      for (auto& active : active_) active.reserve(nodes_.size());
      work_.reserve(2 * nodes_.size() + 2);
    }
  } catch (const std::bad_alloc&) {
    error = CompileError::kNoStorage;
  }
  if (error != CompileError::kNone) clear();
  return error;
}

void CompiledPattern::clear() {
  nodes_.clear();
  final_ = 0;
  startSet_ = CharacterSet{};
  startBytes_ = {};
  prefix_.clear();
  literal_ = false;
  for (auto& active : active_) active.clear();
}

// Gives node, and everything it reaches by empty moves, the start position
// when it holds none or a later one.
void CompiledPattern::add(NodeIndex node, Position start, int generation) {
  work_.clear();
  work_.push_back(node);
  while (!work_.empty()) {
    NodeIndex i = work_.back();
    work_.pop_back();
    if (i == kNoNode) continue;
    Node& n = nodes_[static_cast<std::size_t>(i)];
    if (n.slot[generation] <= start) continue;
    if (n.slot[generation] == kEmptySlot) active_[generation].push_back(i);
    n.slot[generation] = start;
    work_.push_back(n.link1);
    work_.push_back(n.link2);
  }
}

// The same for node alone, without following its empty moves.
void CompiledPattern::lower(NodeIndex node, Position start, int generation) {
  Position& slot = nodes_[static_cast<std::size_t>(node)].slot[generation];
  if (slot <= start) return;
  if (slot == kEmptySlot) active_[generation].push_back(node);
  slot = start;
}

// Every path of this generation that can consume c moves to the next
// node in the other generation; this generation is emptied.
void CompiledPattern::step(Character c, int generation) {
  for (NodeIndex i : active_[generation]) {
    Node& n = nodes_[static_cast<std::size_t>(i)];
    if (n.set.contains(c)) lower(n.next, n.slot[generation], generation ^ 1);
    n.slot[generation] = kEmptySlot;
  }
  active_[generation].clear();
}

// Follows the empty moves out of every filled node. Taken by ascending
// start, as the list is kept, each node is reached first by its earliest
// start, so the work stays linear in the size of the automaton.
void CompiledPattern::close(int generation) {
  std::vector<NodeIndex>& active = active_[generation];
  for (std::size_t k = 0, sources = active.size(); k < sources; ++k) {
    const Node& n = nodes_[static_cast<std::size_t>(active[k])];
    Position start = n.slot[generation];
    add(n.link1, start, generation);
    add(n.link2, start, generation);
  }
  auto byStart = [&](NodeIndex a, NodeIndex b) {
    return nodes_[static_cast<std::size_t>(a)].slot[generation] < nodes_[static_cast<std::size_t>(b)].slot[generation];
  };
  if (!std::is_sorted(active.begin(), active.end(), byStart)) std::stable_sort(active.begin(), active.end(), byStart);
}

void CompiledPattern::clearSlots() {
  for (int generation = 0; generation < 2; ++generation) {
    for (NodeIndex i : active_[generation]) nodes_[static_cast<std::size_t>(i)].slot[generation] = kEmptySlot;
    active_[generation].clear();
  }
}

// The matcher's loop over the characters of a supply, which may skip
// ahead to where a match can begin whenever no path is under way.
template <class Supply>
std::int64_t CompiledPattern::run(Supply& supply) {
  std::int64_t answer = kNoMatch;
  int generation = 0;
  for (;;) {
    Position reached = nodes_[static_cast<std::size_t>(final_)].slot[generation];
    if (reached != kEmptySlot) {
      answer = reached;
      break;
    }
    if (active_[generation].empty() && !supply.skipToStart()) break;
    Character c = 0;
    Position position = 0;
    if (!supply(c, position)) break;
    // With no path under way, a character that begins nothing changes
    // nothing: a new path would die at once.
    if (active_[generation].empty() && !startSet_.contains(c)) continue;
    add(0, position, generation);
    step(c, generation);
    generation ^= 1;
    close(generation);
  }
  clearSlots();
  return answer;
}

std::int64_t CompiledPattern::match(const NextChar& nextChar) {
  if (!compiled()) return kNoMatch;
  FunctionSupply supply{nextChar};
  return run(supply);
}

std::optional<Match> CompiledPattern::find(std::string_view first, std::string_view second, Position from,
                                           Position end) {
  if (!compiled()) return std::nullopt;
  PieceSupply supply{Utf8CharacterSupply(first, second, from, end), prefix_, startBytes_};
  if (literal_) {
    std::optional<Position> start = supply.characters.text().find(prefix_, from, supply.characters.end());
    if (!start) return std::nullopt;
    return Match{*start, *start + static_cast<Position>(prefix_.size())};
  }
  std::int64_t start = run(supply);
  if (start == kNoMatch) return std::nullopt;
  return Match{static_cast<Position>(start), supply.characters.next()};
}

namespace {

CompiledPattern& ProcessPattern() {
  static CompiledPattern pattern;
  return pattern;
}

}  // namespace

bool RegexCompile(std::string_view pattern, CompileError* error) {
  CompileError result = ProcessPattern().compile(pattern);
  if (error != nullptr) *error = result;
  return result == CompileError::kNone;
}

void RegexFree() { ProcessPattern().clear(); }

std::int64_t RegexMatch(const NextChar& nextChar) { return ProcessPattern().match(nextChar); }

std::optional<Match> RegexFind(std::string_view first, std::string_view second, Position from, Position end) {
  return ProcessPattern().find(first, second, from, end);
}

}  // namespace regex
