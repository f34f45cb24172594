/*
 * Turns a --help text into a bash completion script. options_of picks out the option lines and
 * add_option sorts each option by the word after it; bash_completion then writes a case statement
 * on the previous word, with one reply for each kind. When the previous word matches no arm, the
 * script offers the full list of options.
 */
#include "bash_completion.h"

#include <sstream>
#include <vector>

namespace tessaly {
namespace {

// Every option is in `options`; one that takes a value is also in exactly one of the other lists,
// and a plain switch is in none of them.
struct option_words {
    std::vector<std::string> options;  // in the order of the text
    std::vector<std::string> take_file, take_folder, take_value;
    std::vector<std::pair<std::string, std::string>> take_word;  // option, "a b c"
};

void add_option(option_words& words, const std::string& term) {
    const std::size_t space = term.find(' ');
    const std::string option = term.substr(0, space);
    words.options.push_back(option);
    if (space == std::string::npos) return;
    // Only the first word after the option counts. For "--size WxH" the second find returns npos,
    // and substr cuts the resulting huge length down to the end of the term, giving "WxH".
    const std::string value = term.substr(space + 1, term.find(' ', space + 1) - space - 1);
    // The order of the tests decides mixed cases: "FILE|DIR" completes as a file, because FILE is
    // looked for before DIR and before '|'.
    if (value.find("FILE") != std::string::npos) {
        words.take_file.push_back(option);
    } else if (value.find("DIR") != std::string::npos) {
        words.take_folder.push_back(option);
    } else if (value.find('|') != std::string::npos) {
        std::string choices = value;
        for (char& c : choices)
            if (c == '|') c = ' ';
        words.take_word.emplace_back(option, choices);
    } else {
        words.take_value.push_back(option);
    }
}

option_words options_of(const std::string& usage) {
    option_words words;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        // The term ends at the first double space after the indent. In "  --out FILE  where" the
        // gap is at 12, so the term is the 10 characters from position 2.
        const std::size_t gap = line.find("  ", 2);
        add_option(words, line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2));
    }
    return words;
}

std::string joined(const std::vector<std::string>& items, const char* between) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : between) + item;
    return out;
}

void case_arm(std::ostringstream& out, const std::vector<std::string>& options, const std::string& reply) {
    // An arm with no pattern before its ")" would be a syntax error in bash, so an empty group
    // writes nothing.
    if (options.empty()) return;
    out << "        " << joined(options, "|") << ")\n            " << reply << "\n            return ;;\n";
}

}  // namespace

std::string bash_completion(const std::string& program, const std::string& usage) {
    const option_words words = options_of(usage);
    std::string function = "_" + program;
    // The function name gets underscores, so "tessaly-batch" becomes "_tessaly_batch", while the
    // complete line keeps the program's real name.
    for (char& c : function)
        if (c == '-') c = '_';

    std::ostringstream out;
    out << "# bash completion for " << program << ", made from its --help text.\n"
        << function << "() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
        << "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
        << "    case $prev in\n";
    case_arm(out, words.take_file, "COMPREPLY=($(compgen -f -- \"$cur\"))");
    case_arm(out, words.take_folder, "COMPREPLY=($(compgen -d -- \"$cur\"))");
    // Each of these options has its own choices and so needs its own arm; the other kinds share
    // one arm per group.
    for (const auto& [option, choices] : words.take_word)
        case_arm(out, {option}, "COMPREPLY=($(compgen -W \"" + choices + "\" -- \"$cur\"))");
    // An empty reply keeps the option list from being offered where a free value is expected.
    // Every arm returns, so the list after esac is not reached.
    case_arm(out, words.take_value, "COMPREPLY=()");
    out << "    esac\n"
        << "    COMPREPLY=($(compgen -W \"" << joined(words.options, " ") << "\" -- \"$cur\"))\n"
        << "}\n"
        << "complete -o filenames -F " << function << " " << program << "\n";
    return out.str();
}

}  // namespace tessaly
