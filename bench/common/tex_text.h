#pragma once
// A generated LaTeX document for the benchmarks that work on text.

#include <cstddef>
#include <string>

namespace bench {

// A LaTeX document of about size bytes: sections with paragraphs of words
// (some of them "colour"), inline mathematics, lists, a few accented words,
// and \end{document} as its last line. The same size gives the same text.
std::string GenerateTeX(std::size_t size);

}  // namespace bench
