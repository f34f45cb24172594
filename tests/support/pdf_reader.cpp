/*
 * Gets facts and text out of a PDF by running pdfinfo and pdftotext in a shell and parsing what
 * they print. A tool that fails without output leaves the facts at their defaults or the text
 * empty.
 */
#include "support/pdf_reader.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tessaly {
namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

bool have_program(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
        pclose(pipe);
    }
    return out;
}

pdf_facts read_pdf_facts(const std::string& path) {
    pdf_facts facts;
    std::istringstream lines(command_output("pdfinfo " + quoted(path)));
    for (std::string line; std::getline(lines, line);) {
        // Skips the padding after the first colon: "Pages:    12" gives "12".
        const auto value = [&line] { return line.substr(line.find_first_not_of(' ', line.find(':') + 1)); };
        if (line.rfind("Pages:", 0) == 0) facts.pages = std::stoi(value());
        // Reads the two leading numbers and ignores the rest, so "612 x 792 pts (letter)" gives
        // 612 and 792.
        if (line.rfind("Page size:", 0) == 0)
            std::sscanf(value().c_str(), "%lf x %lf", &facts.width_pt, &facts.height_pt);
        if (line.rfind("Title:", 0) == 0) facts.title = value();
    }
    return facts;
}

std::string pdf_page_text(const std::string& path, int page) {
    const std::string n = std::to_string(page);
    // First and last page are the same, and the final dash sends the text to standard output.
    return command_output("pdftotext -f " + n + " -l " + n + " " + quoted(path) + " -");
}

}  // namespace tessaly
