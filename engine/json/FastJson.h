#pragma once
// A quick reader of JSON texts into nlohmann's document types, for the content files read at start-up.
//
// It builds exactly the document nlohmann's own parser builds for the same text (non-negative integers as
// unsigned, negative ones as signed, integers past 64 bits and every number with a fraction or an exponent
// as double, the last of repeated keys kept) but reads the text in one pass over its bytes, about five times
// faster. It takes only well-formed texts: for anything else (malformed JSON, invalid UTF-8, a number past
// the range of a double) it answers false and leaves `out` unspecified, and the caller parses the text
// again with nlohmann's parser, which gives the reason in its own words.
//
// A text nested deeper than `maxDepth` levels of arrays and objects is refused the same way (answers false),
// so a caller that bounds the nesting checks the bound only for the texts refused here.
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

bool ReadJsonFast(std::string_view text, nlohmann::json& out, int maxDepth);
bool ReadJsonFast(std::string_view text, nlohmann::ordered_json& out, int maxDepth);

// Empties a document from its leaves up, leaving an empty container (or the scalar) behind. nlohmann's
// destructor moves every container's entries onto a stack it allocates, so that a deep document cannot
// exhaust the call stack; this walk recurses instead, as deep as the document, so it is only for documents
// read with a bound on their nesting. It frees a large document in about half the time.
void ReleaseJson(nlohmann::json& doc);

// Releases a document when the scope that built from it ends.
class JsonReleaser {
public:
    explicit JsonReleaser(nlohmann::json& doc) : doc_(doc) {}
    ~JsonReleaser() { ReleaseJson(doc_); }
    JsonReleaser(const JsonReleaser&) = delete;
    JsonReleaser& operator=(const JsonReleaser&) = delete;

private:
    nlohmann::json& doc_;
};

}  // namespace engine
