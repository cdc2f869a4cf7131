#pragma once
// Brings the engine layer up: registers every module's types and plugs the modules into the frame loop.

namespace engine {

// Safe to call more than once; each call after the first does nothing.
void InitEngine();

}  // namespace engine
