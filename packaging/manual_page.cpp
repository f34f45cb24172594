/*
 * Converts a --help text into a man page. manual_page writes the title, name and synopsis, then
 * gives the remaining lines to page_writer, which walks them once with a shared position and
 * chooses a heading, a tagged entry or a paragraph at each stop. All help text passes through
 * roff_text or roff_line on its way out, so that its characters are not taken as roff commands.
 */
#include "manual_page.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace tessaly {
namespace {

// Text as roff prints it: a backslash and a minus (options must stay ASCII minus signs to be
// typed) escaped, and a line that would start with a control character made plain.
std::string roff_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// Used where text begins an output line. A leading '.' or quote gets the zero-width \& in front,
// so ".nf files" prints as text and is not run as a request.
std::string roff_line(const std::string& text) {
    const std::string escaped = roff_text(text);
    if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) return "\\&" + escaped;
    return escaped;
}

std::string upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A line of spaces alone returns its full length, which is what blank relies on. Only spaces
// count; a tab is text.
std::size_t indent_of(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

bool blank(const std::string& line) { return indent_of(line) == line.size(); }

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "  --size WxH      its size": the term ends at the first gap of two spaces. A line of two
// spaces and a word with no such gap is a term only when it is an option.
bool split_tagged(const std::string& line, std::string& term, std::string& rest) {
    // An indent of exactly 2 on a line that is not blank guarantees that line[2] exists for the
    // test below.
    if (indent_of(line) != 2 || blank(line)) return false;
    const std::size_t gap = line.find("  ", 2);
    if (gap == std::string::npos) {
        if (line[2] != '-') return false;
        term = trimmed(line);
        rest.clear();
        return true;
    }
    // For "  --size WxH      its size" the gap is at 12, giving the term "--size WxH" and the rest
    // "its size". Single spaces stay inside the term.
    term = line.substr(2, gap - 2);
    rest = trimmed(line.substr(gap));
    return true;
}

// The first word of a term in bold (what is typed), the rest in italics (what is replaced).
std::string term_line(const std::string& term) {
    const std::size_t space = term.find(' ');
    if (space == std::string::npos) return "\\fB" + roff_text(term) + "\\fR";
    return "\\fB" + roff_text(term.substr(0, space)) + "\\fR \\fI" + roff_text(term.substr(space + 1)) + "\\fR";
}

// Keeps a reference to the lines, so the vector must outlive the writer. Every branch of write
// moves at_ forward by at least one line, which is what ends its loop.
class page_writer {
public:
    explicit page_writer(const std::vector<std::string>& lines) : lines_(lines) {}

    void write(std::ostringstream& out) {
        while (at_ < lines_.size()) {
            if (blank(lines_[at_])) {
                ++at_;
                continue;
            }
            if (heading_here()) {
                out << ".SS " << roff_line(lines_[at_]) << "\n";
                ++at_;
                continue;
            }
            std::string term, rest;
            if (split_tagged(lines_[at_], term, rest)) {
                tagged(out, term, rest);
                continue;
            }
            paragraph(out);
        }
    }

private:
    // The current line must not be blank, since line.back() needs a character; both callers test
    // that first. The first line counts as following a blank one, and a line ending in ':' with
    // nothing directly below it is ordinary text.
    bool heading_here() const {
        const std::string& line = lines_[at_];
        const bool after_blank = at_ == 0 || blank(lines_[at_ - 1]);
        const bool before_text = at_ + 1 < lines_.size() && !blank(lines_[at_ + 1]);
        return after_blank && before_text && indent_of(line) == 0 && line.back() == ':';
    }

    void tagged(std::ostringstream& out, const std::string& term, std::string text) {
        ++at_;
        // Lines indented by more than 2 continue the description. A blank line or an indent of 2
        // ends it, so the next option starts its own entry.
        while (at_ < lines_.size() && !blank(lines_[at_]) && indent_of(lines_[at_]) > 2) {
            text += (text.empty() ? "" : " ") + trimmed(lines_[at_]);
            ++at_;
        }
        out << ".TP\n" << term_line(term) << "\n";
        if (!text.empty()) out << roff_line(text) << "\n";
    }

    // Lines up to the next blank line, heading or tagged paragraph.
    void paragraph(std::ostringstream& out) {
        std::vector<std::string> body;
        bool kept_as_is = false;
        std::string term, rest;
        while (at_ < lines_.size() && !blank(lines_[at_]) && (body.empty() || !heading_here()) &&
               !split_tagged(lines_[at_], term, rest)) {
            // One indented line is enough to keep the whole paragraph line for line, including its
            // unindented lines. Otherwise the lines are trimmed and joined with spaces for roff to
            // fill.
            kept_as_is = kept_as_is || indent_of(lines_[at_]) > 0;
            body.push_back(lines_[at_]);
            ++at_;
        }
        if (kept_as_is) {
            out << ".PP\n.nf\n";
            for (const std::string& line : body) out << roff_line(line) << "\n";
            out << ".fi\n";
            return;
        }
        std::string text;
        for (const std::string& line : body) text += (text.empty() ? "" : " ") + trimmed(line);
        out << ".PP\n" << roff_line(text) << "\n";
    }

    const std::vector<std::string>& lines_;
    std::size_t at_ = 0;
};

}  // namespace

std::string manual_page(const manual_page_header& header, const std::string& usage) {
    std::vector<std::string> lines;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::ostringstream out;
    out << ".TH " << upper(roff_text(header.program)) << " 1 \"\" \"" << roff_text(header.program) << " "
        << header.version << "\" \"User Commands\"\n"
        << ".nh\n.ad l\n"
        << ".SH NAME\n"
        << roff_text(header.program) << " \\- " << roff_text(header.summary) << "\n"
        << ".SH SYNOPSIS\n";
    const std::string usage_prefix = "Usage: ";
    std::size_t first = 0;
    // Without the "Usage: " prefix, `first` stays 0 and the opening line becomes part of the
    // description.
    if (!lines.empty() && lines[0].rfind(usage_prefix, 0) == 0) {
        const std::string synopsis = lines[0].substr(usage_prefix.size());
        const std::size_t space = synopsis.find(' ');
        out << "\\fB" << roff_text(synopsis.substr(0, space)) << "\\fR";
        if (space != std::string::npos) out << " " << roff_text(synopsis.substr(space + 1));
        out << "\n";
        first = 1;
    }
    out << ".SH DESCRIPTION\n";
    // The copy starts after the synopsis, so a heading directly below the usage line is at index 0
    // and is still recognised. It has a name because page_writer refers to it while writing.
    const std::vector<std::string> body(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
    page_writer(body).write(out);
    return out.str();
}

}  // namespace tessaly
