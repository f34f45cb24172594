/*
 * Turns JSON text into json values by recursive descent, and checks byte strings for well-formed
 * UTF-8. parse_json sets one json_reader on the text; its read() calls itself for nested values
 * while a shared index moves forward. Bad syntax leaves as an exception, as does text that ends
 * too early, mostly through the bounds check of at(). Text left over after the value is a test
 * failure instead, and the value is still returned.
 */
#include "app/batch_json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

namespace tessaly {

namespace {

// Keeps a reference to the text, so the string must outlive the reader. The parsing helpers start
// at i_ and leave it just past what they consumed, so read() can chain them without passing
// positions.
class json_reader {
public:
    explicit json_reader(const std::string& s) : s_(s) {}
    // The first character picks the kind of value. What is no bracket, quote or known word goes to
    // read_number(), which throws when it finds no digits; nan and the bracket after the comma in
    // [1,] both end there.
    json read() {
        skip();
        json j;
        const char c = s_.at(i_);
        if (c == '{') {
            ++i_;
            json_object o;
            skip();
            // The empty object is settled before the loop because each pass of the loop demands a
            // key, which is also why a comma before the closing brace throws.
            if (s_.at(i_) == '}') {
                ++i_;
                j.v = o;
                return j;
            }
            for (;;) {
                skip();
                std::string key = read_string();
                skip();
                expect(':');
                // A repeated key overwrites the earlier value, so the last one stands.
                o[key] = read();
                skip();
                if (s_.at(i_) == ',') {
                    ++i_;
                    continue;
                }
                expect('}');
                break;
            }
            j.v = std::move(o);
        } else if (c == '[') {
            ++i_;
            json_array a;
            skip();
            if (s_.at(i_) == ']') {
                ++i_;
                j.v = a;
                return j;
            }
            for (;;) {
                a.push_back(read());
                skip();
                if (s_.at(i_) == ',') {
                    ++i_;
                    continue;
                }
                expect(']');
                break;
            }
            j.v = std::move(a);
        } else if (c == '"') {
            j.v = read_string();
        } else if (word("null")) {
            j.v = nullptr;
        } else if (word("true")) {
            j.v = true;
        } else if (word("false")) {
            j.v = false;
        } else {
            j.v = read_number();
        }
        return j;
    }
    bool at_end() {
        skip();
        return i_ == s_.size();
    }

private:
    // Moves i_ only on a full match, so that after a failure the next alternative is tried at the
    // same place.
    bool word(const char* w) {
        const std::string text(w);
        if (s_.compare(i_, text.size(), text) != 0) return false;
        i_ += text.size();
        return true;
    }
    void skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    void expect(char c) {
        if (s_.at(i_) != c) throw std::runtime_error(std::string("expected ") + c);
        ++i_;
    }
    // The grammar of a JSON number, no more: no "nan", "inf", hex, leading "+" or bare ".5".
    double read_number() {
        const std::size_t start = i_;
        const auto digits = [&] {
            const std::size_t from = i_;
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
            if (i_ == from) throw std::runtime_error("a number without digits at " + std::to_string(from));
        };
        if (s_.at(i_) == '-') ++i_;
        // A leading zero stands alone: 012 gives 0 and leaves 12 unread, where the caller wants a
        // comma, a closing bracket or the end.
        if (s_.at(i_) == '0')
            ++i_;
        else
            digits();
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            digits();
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (s_.at(i_) == '+' || s_.at(i_) == '-') ++i_;
            digits();
        }
        // A value too large for a double, such as 1e999, makes stod throw std::out_of_range.
        return std::stod(s_.substr(start, i_ - start));
    }
    unsigned hex4() {
        if (s_.size() - i_ < 4) throw std::runtime_error("a \\u escape cut short");
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::runtime_error("a \\u escape that is not hex");
            value = value * 16 + static_cast<unsigned>(std::stoi(std::string(1, c), nullptr, 16));
        }
        return value;
    }
    // The lead byte carries the length marker and the top bits, each later byte six more. U+00E9
    // becomes C3 A9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
    static void append_utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Escapes decoded to UTF-8; a raw control character or an unknown escape is an error.
    std::string read_string() {
        expect('"');
        std::string out;
        while (s_.at(i_) != '"') {
            const char c = s_[i_++];
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("a raw control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = s_.at(i_++);
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = hex4();
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (s_.compare(i_, 2, "\\u") != 0) throw std::runtime_error("a lone high surrogate");
                        i_ += 2;
                        const unsigned low = hex4();
                        if (low < 0xDC00 || low > 0xDFFF)
                            throw std::runtime_error("a high surrogate without its low one");
                        // Each half carries ten bits above the 0x10000 base: D83D DE00 gives
                        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        throw std::runtime_error("a lone low surrogate");
                    }
                    append_utf8(out, cp);
                    break;
                }
                default:
                    throw std::runtime_error(std::string("an unknown escape \\") + e);
            }
        }
        ++i_;
        return out;
    }
    const std::string& s_;
    std::size_t i_ = 0;
};

}  // namespace

bool valid_utf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        unsigned cp = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                extra = 1;
                cp = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                extra = 2;
                cp = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                extra = 3;
                cp = lead & 0x07;
            } else
                return false;
        }
        // Tested before the loop so that its indices stay inside the text when a sequence is cut
        // short.
        if (text.size() - i < static_cast<std::size_t>(extra) + 1) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by the number of continuation bytes: the smallest code point that needs that
        // length. C0 80 decodes to 0, below 0x80, and is refused as overlong.
        const unsigned shortest[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < shortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

json parse_json(const std::string& text) {
    json_reader r(text);
    json j = r.read();
    EXPECT_TRUE(r.at_end()) << "more than one JSON object: " << text;
    return j;
}

}  // namespace tessaly
