// A manual page in roff (the man macros) made from a program's --help text, so that the two
// say the same thing. The text's layout is read as:
//   "Usage: PROGRAM ..." first        the synopsis
//   a line ending in ':' after a blank line, not indented
//                                     a subsection heading
//   "  TERM  description" (two spaces before, at least two after the term), or "  -TERM"
//   alone, with the lines indented deeper that follow
//                                     a tagged paragraph, filled
//   other lines not indented          a paragraph, filled
//   a paragraph with indented lines that are not tagged
//                                     kept line for line (an example, a list)
#pragma once

#include <string>

namespace tessaly {

struct manual_page_header {
    std::string program;  // "tessaly-batch"
    std::string summary;  // the one-line description of the NAME section
    std::string version;  // "0.1.0"
};

std::string manual_page(const manual_page_header& header, const std::string& usage);

}  // namespace tessaly
