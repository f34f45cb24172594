// Rows of the test tables carry a readable name; printing a row prints that name, so the
// test list shows "absorption_one" rather than the row's bytes.
#pragma once

#include <concepts>
#include <ostream>

namespace tessaly::test {

template <typename T>
concept named_row = requires(const T& row) {
    { row.name } -> std::convertible_to<const char*>;
};

template <named_row T>
void PrintTo(const T& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace tessaly::test
