#pragma once
// What the completion offers and where it finds it: what the text before
// the cursor asks for (a label after \ref{, a key after \cite{, an
// environment after \begin{, a package after \usepackage{, a control word
// after a backslash), and the readers of the places the candidates come
// from: the document's .aux and .bib files, its texts, the help index and
// the TeX tree's ls-R databases.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// What kind of name the cursor stands in.
enum class CompletionKind : std::uint8_t { kNone, kLabel, kCitation, kEnvironment, kPackage, kControlWord };

// What the text before the cursor asks for: the kind, and the part of the
// name typed so far (it starts prefix.size() bytes before the cursor).
struct CompletionContext {
  CompletionKind kind = CompletionKind::kNone;
  std::string prefix;
};

// The context at the end of lineBeforeCursor (the cursor's line up to the
// cursor).
CompletionContext FindCompletionContext(std::string_view lineBeforeCursor);

// One candidate: what is inserted and what the list shows.
struct CompletionItem {
  std::string insert;
  std::string shown;
  friend bool operator==(const CompletionItem&, const CompletionItem&) = default;
};

// The labels an .aux file defines (\newlabel), following its \@input of
// the chapters' .aux files (relative to its directory).
std::vector<std::string> ReadAuxLabels(const std::string& auxFile);

// The entries of a BibTeX or biblatex database: key, with the author and
// title shown beside it. @string, @preamble and @comment are no entries.
std::vector<CompletionItem> ParseBibEntries(std::string_view text);

// The package names (.sty files) an ls-R database lists.
std::vector<std::string> ParseLsRPackages(std::string_view text);

// The trees of a kpathsea path list such as TEXMFDBS ("{!!/a,/b}:/c"):
// braces, "!!" and empty parts removed.
std::vector<std::string> SplitTeXTrees(std::string_view pathList);

// A word the help index knows, with what it is.
struct HelpIndexWord {
  std::string word;
  CompletionKind kind = CompletionKind::kControlWord;
};
// Set by the program: the control words, environments and packages of the
// help index. Without one the completion offers none of them.
void SetHelpIndexWordsHook(std::function<std::vector<HelpIndexWord>()> function);

// The candidates of a kind for the main document mainFile (a full path)
// and the texts open in the editor; sorted, without doubles. The help
// index and the TeX tree are read once and kept.
std::vector<CompletionItem> CompletionCandidates(CompletionKind kind, const std::string& mainFile,
                                                 const std::vector<std::string>& openTexts);

// The candidates that begin with prefix (letter case counts when the
// prefix holds a capital), in their order.
std::vector<CompletionItem> NarrowCandidates(const std::vector<CompletionItem>& candidates, std::string_view prefix);

}  // namespace editor
