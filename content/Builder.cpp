/*
 * Keeps the builder list in a function-local static, so registrars running before main find it
 * constructed.
 */
#include "content/Builder.h"

namespace content {

std::vector<BuilderEntry>& Builders() {
    static std::vector<BuilderEntry> b;
    return b;
}

}  // namespace content
