// Reading a PDF back the way a PDF reader sees it, through poppler-utils (pdfinfo, pdftotext):
// for tests that check what a printout or an exported page holds.
#pragma once

#include <string>

namespace tessaly {

// Whether `name` is a program on the PATH.
bool have_program(const char* name);

// What `command` writes on stdout, its stderr discarded.
std::string command_output(const std::string& command);

struct pdf_facts {
    int pages = -1;
    double width_pt = 0;  // of the first page
    double height_pt = 0;
    std::string title;
};

// As pdfinfo reports it; pages stays -1 when the file cannot be read.
pdf_facts read_pdf_facts(const std::string& path);

// The text of page `page` (from 1), as pdftotext extracts it.
std::string pdf_page_text(const std::string& path, int page);

}  // namespace tessaly
