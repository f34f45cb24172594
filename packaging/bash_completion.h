// A bash completion script made from a program's --help text: the options are the terms of
// its tagged lines that begin with "--", and the word after an option tells what follows it
// (a name with FILE in it a file, with DIR a folder, "a|b" one of those words, anything else
// a value to type).
#pragma once

#include <string>

namespace tessaly {

std::string bash_completion(const std::string& program, const std::string& usage);

}  // namespace tessaly
