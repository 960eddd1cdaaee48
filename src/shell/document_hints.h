#pragma once
// Hint lines at the top of a main document: a line holding the format
// marker names the format to use, one holding the configuration marker
// lists configuration files to read, and the configuration files that
// belong to the document beside it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// How many lines ScanLines asks to search: 0 when it is empty or not a
// number (a blank after the digits included); a negative number counts as
// an unsigned 16-bit one.
unsigned ScanLineCount(std::string_view scanLines);

// The format a line names: what follows the marker, without the one
// character right after the marker and without blanks at both ends.
// Nothing when the line does not hold the marker (an empty marker is held
// by no line).
std::optional<std::string> FormatHintName(std::string_view line, std::string_view marker);

// The configuration files a line lists after the marker, separated by ","
// (at most 31 characters a part), without blanks at both ends, ".CFG"
// added to a name without an extension. Nothing when the line does not
// hold the marker.
std::optional<std::vector<std::string>> ConfigHintNames(std::string_view line, std::string_view marker);

// Where a configuration file named in a hint is: an absolute name as it
// is, otherwise the first directory that has it, beside the document
// first, then along the directory list (";"-separated; trailing "!" of an
// element are ignored). Nothing when no directory has it.
std::optional<std::string> FindHintedConfig(std::string_view name, std::string_view documentDirectory,
                                            std::string_view directoryList);

// How reading a configuration file of the document went.
enum class DocumentConfig { kRead, kMissing, kRefused, kUnreadable };
// Reads a configuration file that belongs to the document (beside it or
// named in a hint). One that another user owns or that others may write
// could have been put there to run programs in the user's name: it is not
// read (kRefused), and the user is told. Errors inside the file are
// reported by the reader.
DocumentConfig ReadDocumentConfig(const std::string& path, bool keepChanges);

// Searches the first lineCount lines of document for hint lines and acts
// on them in order: a format hint makes the format of that name current
// (reported when no format has it), a configuration hint reads the files
// it names (reported when one cannot be found or read).
void ApplyHintLines(const std::string& document, unsigned lineCount);

// The main document a root line names ("% !TEX root = ../thesis.tex", the
// convention of the TeX editors; "%!TeX root=name" and other letter cases
// too): the name after "=", without blanks at both ends. Nothing when the
// line is no root line or names nothing.
std::optional<std::string> RootHintName(std::string_view line);

// The main document that file names in a root line among its first
// lineCount lines, made absolute against the file's directory, with ".tex"
// added when only that name exists. Nothing when no line names one, when
// the named file does not exist, or when it is the file itself.
std::optional<std::string> FindRootDocument(const std::string& file, unsigned lineCount);

}  // namespace shell
