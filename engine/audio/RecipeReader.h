#pragma once
// Reads the nodes of a sound recipe from JSON (the language is described in ClipRecipe.h).
// Every fault is reported with its key path; a read that returns false left its target unusable.

#include "engine/audio/ClipRecipe.h"

#include <initializer_list>
#include <string>

namespace engine {

/// True when every check passed. The checks are the list's elements, so each has run (and
/// reported its fault) before this is called, left to right: a read goes on past a bad key to
/// report the others too.
inline bool AllPassed(std::initializer_list<bool> checks) {
    for (bool passed : checks) {
        if (!passed) return false;
    }
    return true;
}

class RecipeReader {
public:
    explicit RecipeReader(RecipeReport& report) : r_(report) {}

    /// Reads a node (oscillator, group or sequence); `topLevel` for a whole recipe, `inVoice`
    /// inside a sequence's voice (where oscillators take the note's length).
    bool Node(const Json& v, SynthNode& node, const std::string& path, int depth, bool topLevel,
              bool inVoice = false);
    /// Reads an optional number within [lo, hi]; absent keeps `out`.
    bool Number(const Json& obj, const char* key, float& out, float lo, float hi, const std::string& path);
    /// Reads an optional whole number within [lo, hi]; absent keeps `out`.
    bool Integer(const Json& obj, const char* key, long long& out, long long lo, long long hi,
                 const std::string& path);
    /// Reads an optional true/false; absent keeps `out`.
    bool Bool(const Json& obj, const char* key, bool& out, const std::string& path);

private:
    void CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& path);
    bool Curve(const Json& obj, bool& exponential, const std::string& path);
    bool Param(const Json& v, SynthParam& out, float lo, float hi, bool exponentialByDefault,
               const std::string& path);
    bool Modulation(const Json& obj, const char* key, SynthModulation& out, float maxDepth,
                    const std::string& path);
    bool Envelope(const Json& obj, SynthEnvelope& env, const std::string& path);
    bool Filters(const Json& obj, std::vector<SynthFilter>& out, const std::string& path);
    bool Echo(const Json& obj, SynthEcho& echo, const std::string& path);
    bool Repeat(const Json& obj, SynthRepeat& rep, const std::string& path);
    bool Notes(const Json& v, SynthNode& node, const std::string& path);
    static std::string Range(float lo, float hi);

    RecipeReport& r_;
};

}  // namespace engine
