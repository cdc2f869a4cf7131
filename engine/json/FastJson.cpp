/*
 * Parses JSON by recursive descent straight into a document of nlohmann's types, with one template
 * serving both of its document variants. Document deals with the byte order mark and the two ends
 * of the text, Value picks a reader by the first byte, and Object and Array call Value again for
 * their contents. They all share one cursor that only moves forward, and a failure is a plain
 * false passed straight up, which leaves the document half built. ReleaseJson stands apart: it
 * takes a finished document and empties it.
 */
#include "engine/json/FastJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace engine {

namespace {

// This reader recurses: deeper texts are refused whatever the caller's bound.
constexpr int kMaxDepth = 1024;

// A reader serves one text and keeps pointers into the caller's bytes, so these must outlive it.
// The text need not end in a zero byte, so a read through p_ has to follow a check against end_.
template <class J>
class Reader {
public:
    // The smaller bound wins: a caller passing 5000 gets 1024, one passing 64 gets 64. With 0 or
    // less, arrays and objects are refused and only scalars pass.
    Reader(const char* begin, const char* end, int maxDepth)
        : p_(begin), end_(end), maxDepth_(std::min(maxDepth, kMaxDepth)) {}

    bool Document(J& out) {
        // nlohmann skips a byte order mark at the very start.
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) {
            // No JSON value starts with EF, so a partial mark ends the read here. The length is
            // tested first to keep p_[1] and p_[2] within the text.
            if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB || static_cast<unsigned char>(p_[2]) != 0xBF)
                return false;
            p_ += 3;
        }
        SkipBlanks();
        if (!Value(out, 0)) return false;
        SkipBlanks();
        // Anything but blanks after the value makes the text malformed: `1 2` fails here.
        return p_ == end_;
    }

private:
    void SkipBlanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(std::string_view word) {
        // The byte after the word is not looked at. For `truex` the literal is read, and the x is
        // refused by whichever caller expects a comma, a bracket or the end.
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    // Reads one value at p_, which must already be past any blanks, and leaves p_ right after it.
    // depth counts the containers around the value, so an outer array is read at depth 1 and an
    // array inside it at depth 2.
    bool Value(J& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out = nullptr;
                return true;
            // Number refuses any first byte but a minus sign or a digit, so stray characters end
            // here too.
            default: return Number(out);
        }
    }

    bool Object(J& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;  // '{'
        out = J(J::value_t::object);
        auto& object = *out.template get_ptr<typename J::object_t*>();
        SkipBlanks();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        // One buffer serves the keys of this object in turn; it is cleared before each because
        // String appends.
        std::string key;
        for (;;) {
            if (p_ == end_ || *p_ != '"') return false;
            key.clear();
            if (!String(key)) return false;
            SkipBlanks();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipBlanks();
            // A repeated key takes the later value, as nlohmann's parser does.
            J& slot = object[key];
            // slot points into the container, and in the ordered variant a new key can move the
            // entries, so it must not be used once the next key is added.
            if (!Value(slot, depth)) return false;
            SkipBlanks();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            // The loop now demands another key, so the trailing comma in `{"a":1,}` fails at the
            // check for a quote.
            SkipBlanks();
        }
    }

    bool Array(J& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;  // '['
        out = J(J::value_t::array);
        auto& array = *out.template get_ptr<typename J::array_t*>();
        SkipBlanks();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        // Only a hint for the allocation; the loop below does its own checking, so a count taken
        // from malformed text decides nothing.
        array.reserve(ScalarCount());
        for (;;) {
            array.emplace_back();
            // The element is filled in place inside its parent. After a trailing comma, as in
            // `[1,]`, Value meets the bracket and refuses it.
            if (!Value(array.back(), depth)) return false;
            SkipBlanks();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipBlanks();
        }
    }

    // The number of elements of an array of numbers and literals from p_ (past its '[' and blanks) to its ']', so
    // that it is allocated once: most content arrays are vectors of three or four numbers, which grown one
    // element at a time cost three allocations each. Zero, leaving the growth to the vector, for an array that
    // holds a string, an array or an object, or that the text does not close.
    size_t ScalarCount() const {
        size_t commas = 0;
        for (const char* q = p_; q != end_; ++q) {
            switch (*q) {
                // For `1, 2, 3]` two commas give 3. The empty array was dealt with before the
                // call, so adding one is right.
                case ']': return commas + 1;
                case ',': ++commas; break;
                case '"':
                case '[':
                case '{': return 0;
                default: break;
            }
        }
        return 0;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hexadecimal digits after "\u".
    bool CodeUnit(unsigned& unit) {
        if (end_ - p_ < 4) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return false;
            // Each digit moves the earlier ones up four bits: `00e9` goes 0, 0, 14, 233.
            unit = unit * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }

    // The lead byte carries the length mark and the top bits, each later byte 0x80 plus six bits:
    // U+20AC takes the three-byte branch and becomes E2 82 AC. Surrogates are not checked here;
    // String has to rule them out first.
    static void AppendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence of two to four bytes at p_ (RFC 3629: no overlong forms, no surrogates, nothing past
    // U+10FFFF); its length, or 0 when it is not one.
    size_t Utf8Length() const {
        const auto b = [this](size_t i) { return static_cast<unsigned char>(p_[i]); };
        const size_t left = static_cast<size_t>(end_ - p_);
        const unsigned char c = b(0);
        // The test against left comes first, so a sequence cut off by the end of the text counts
        // as bad and nothing beyond is read. lo and hi narrow the second byte where the full range
        // would admit a forbidden form.
        const auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
            return i < left && b(i) >= lo && b(i) <= hi;
        };
        // C0 and C1 could only start overlong forms, so they fall through to the final 0, as do
        // lone continuation bytes and F5 to FF.
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        // Below A0 the value would fit in two bytes: E0 80 80 would be another spelling of zero.
        if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
        // ED A0 and up would spell the surrogates D800 to DFFF.
        if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
        // F4 8F BF BF is U+10FFFF, the last code point; a second byte of 90 would pass it.
        if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    // A string at p_ (on its opening quote), appended to s.
    bool String(std::string& s) {
        ++p_;  // '"'
        for (;;) {
            // Plain ASCII is gathered as a run and appended in one go, and only the byte that
            // stops the run needs a closer look.
            const char* run = p_;
            while (p_ != end_) {
                const unsigned char c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            s.append(run, p_);
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            // JSON allows control characters, line breaks included, only as escapes.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const size_t n = Utf8Length();
                if (n == 0) return false;
                s.append(p_, n);
                p_ += n;
                continue;
            }
            // A backslash.
            ++p_;
            // A backslash may be the last byte; without this check the next line would read past
            // the end.
            if (p_ == end_) return false;
            const char e = *p_++;
            switch (e) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    unsigned unit = 0;
                    if (!CodeUnit(unit)) return false;
                    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate alone
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        unsigned low = 0;
                        // A high surrogate is half a character, so its other half must follow at
                        // once as a second escape.
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!CodeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(s, unit);
                    break;
                }
                default: return false;
            }
        }
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, typed as nlohmann types it.
    bool Number(J& out) {
        // The grammar is walked before any conversion because from_chars is laxer: it would take
        // leading zeros.
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        const auto digit = [this] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        if (!digit()) return false;
        // A leading zero stands alone: in `012` the number ends after the 0 and the caller then
        // refuses the 1.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (digit()) ++p_;
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        // `5` becomes an unsigned 5 and `-5` a signed one, while `1e2` skips this block and
        // becomes the double 100.
        if (integer) {
            const char* digits = start + (negative ? 1 : 0);
            if (negative) {
                std::int64_t v = 0;
                const auto [end, ec] = std::from_chars(start, p_, v);
                if (ec == std::errc() && end == p_) {
                    out = static_cast<typename J::number_integer_t>(v);
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                const auto [end, ec] = std::from_chars(digits, p_, v);
                // from_chars reports overflow as an error instead of wrapping, so
                // 18446744073709551616, one past the largest unsigned value, drops through to the
                // double.
                if (ec == std::errc() && end == p_) {
                    out = static_cast<typename J::number_unsigned_t>(v);
                    return true;
                }
            }
            // Past 64 bits: a double, as nlohmann reads it.
        }
        double d = 0;
        const auto [end, ec] = std::from_chars(start, p_, d);
        // `1e999` comes back as an out-of-range error and fails the whole read.
        if (ec != std::errc() || end != p_ || !std::isfinite(d)) return false;
        out = static_cast<typename J::number_float_t>(d);
        return true;
    }

    const char* p_;
    const char* end_;
    int maxDepth_;
};

// J is deduced from out, which lets both public overloads share this body.
template <class J>
bool Read(std::string_view text, J& out, int maxDepth) {
    Reader<J> reader(text.data(), text.data() + text.size(), maxDepth);
    return reader.Document(out);
}

}  // namespace

// Children are emptied before their parent is cleared, so the destructors run by clear() meet only
// scalars, strings and empty containers and have no nested entries to move. A scalar at the top is
// left alone.
void ReleaseJson(nlohmann::json& doc) {
    if (doc.is_array()) {
        auto& array = *doc.get_ptr<nlohmann::json::array_t*>();
        for (auto& e : array)
            if (e.is_structured()) ReleaseJson(e);
        array.clear();
    } else if (doc.is_object()) {
        auto& object = *doc.get_ptr<nlohmann::json::object_t*>();
        for (auto& [key, value] : object)
            if (value.is_structured()) ReleaseJson(value);
        object.clear();
    }
}

bool ReadJsonFast(std::string_view text, nlohmann::json& out, int maxDepth) { return Read(text, out, maxDepth); }
bool ReadJsonFast(std::string_view text, nlohmann::ordered_json& out, int maxDepth) {
    return Read(text, out, maxDepth);
}

}  // namespace engine
