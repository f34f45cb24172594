#include "app/batch_json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

namespace tessaly {

namespace {

class json_reader {
public:
    explicit json_reader(const std::string& s) : s_(s) {}
    json read() {
        skip();
        json j;
        const char c = s_.at(i_);
        if (c == '{') {
            ++i_;
            json_object o;
            skip();
            if (s_.at(i_) == '}') { ++i_; j.v = o; return j; }
            for (;;) {
                skip();
                std::string key = read_string();
                skip();
                expect(':');
                o[key] = read();
                skip();
                if (s_.at(i_) == ',') { ++i_; continue; }
                expect('}');
                break;
            }
            j.v = std::move(o);
        } else if (c == '[') {
            ++i_;
            json_array a;
            skip();
            if (s_.at(i_) == ']') { ++i_; j.v = a; return j; }
            for (;;) {
                a.push_back(read());
                skip();
                if (s_.at(i_) == ',') { ++i_; continue; }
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
            std::size_t used = 0;
            j.v = std::stod(s_.substr(i_), &used);
            i_ += used;
        }
        return j;
    }
    bool at_end() { skip(); return i_ == s_.size(); }

private:
    bool word(const char* w) {
        const std::string text(w);
        if (s_.compare(i_, text.size(), text) != 0) return false;
        i_ += text.size();
        return true;
    }
    void skip() { while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_; }
    void expect(char c) {
        if (s_.at(i_) != c) throw std::runtime_error(std::string("expected ") + c);
        ++i_;
    }
    std::string read_string() {
        expect('"');
        std::string out;
        while (s_.at(i_) != '"') {
            if (s_[i_] == '\\') ++i_;
            out += s_.at(i_++);
        }
        ++i_;
        return out;
    }
    const std::string& s_;
    std::size_t i_ = 0;
};

}  // namespace

json parse_json(const std::string& text) {
    json_reader r(text);
    json j = r.read();
    EXPECT_TRUE(r.at_end()) << "more than one JSON object: " << text;
    return j;
}

}  // namespace tessaly
