/*
 * Copies an object's fields through a flat list of typed values: one visit appends them, a second
 * visit over another object assigns them back by position. Field names are ignored, so both visits
 * must meet the same types in the same order.
 */
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Reflection.h"

// Records an object's declared fields in visiting order and plays them back into another object of the
// same type, as a content loader would (lists are resized from the recorded sizes).
class FieldTape {
public:
    // Appends to values_, which nothing clears, so a tape that records twice still replays from
    // the first recording.
    template <class T>
    void Record(T& source) {
        Writer w(values_);
        source.VisitFields(w);
    }
    template <class T>
    void Replay(T& target) {
        Reader r(values_);
        target.VisitFields(r);
    }

private:
    using Value = std::variant<int, float, bool, std::string, size_t, engine::Color>;
    struct Writer : engine::FieldVisitor {
        std::vector<Value>& out;
        explicit Writer(std::vector<Value>& o) : out(o) {}
        void Visit(const char*, int& v) override { out.emplace_back(v); }
        void Visit(const char*, float& v) override { out.emplace_back(v); }
        void Visit(const char*, bool& v) override { out.emplace_back(v); }
        void Visit(const char*, std::string& v) override { out.emplace_back(v); }
        void Visit(const char*, engine::Color& v) override { out.emplace_back(v); }
        void VisitList(const char*, engine::ListAccess& list) override {
            // The size goes before the elements: a list holding 7 and 9 is stored as 2, 7, 9.
            out.emplace_back(list.size());
            for (size_t i = 0; i < list.size(); ++i) list.VisitElement(i, *this);
        }
    };
    struct Reader : engine::FieldVisitor {
        const std::vector<Value>& in;
        size_t at = 0;
        explicit Reader(const std::vector<Value>& i) : in(i) {}
        template <class V>
        void Take(V& v) {
            // at() throws past the end of the tape and get() throws when the stored type differs,
            // so a visit that runs long or meets another type stops there.
            v = std::get<V>(in.at(at++));
        }
        void Visit(const char*, int& v) override { Take(v); }
        void Visit(const char*, float& v) override { Take(v); }
        void Visit(const char*, bool& v) override { Take(v); }
        void Visit(const char*, std::string& v) override { Take(v); }
        void Visit(const char*, engine::Color& v) override { Take(v); }
        void VisitList(const char*, engine::ListAccess& list) override {
            size_t n = 0;
            Take(n);
            // Elements must exist before they can be visited.
            list.resize(n);
            for (size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
        }
    };
    std::vector<Value> values_;
};
