/*
 * Turns JSON values into the member types that Fields lists use, and logs what could not be used.
 * The readers report failure by returning false and mostly stay silent, because ReadFields and the
 * container traits hold the key and the old value that the warning needs. Those callers keep the
 * default or skip the item, so one bad value does not stop a load. Warnings pass through
 * LoadContext, which adds the location and counts them.
 */
#include "engine/core/Fields.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void LoadContext::Warn(std::string_view key, const Json* value, std::string_view why) {
    WarnText(key, value ? json::Brief(*value) : "(none)", why);
}

// Builds the location from the parts that are set: objectPath "Player/Camera", component "Mover",
// key "speed" give "Player/Camera/Mover.speed". For a configuration file both are empty, so only
// keyPrefix and the key follow the file name.
void LoadContext::WarnText(std::string_view key, std::string_view value, std::string_view why) {
    ++warnings;
    std::string where = objectPath.empty() ? std::string() : objectPath + (component.empty() ? "" : "/");
    if (!component.empty()) where += component + ".";
    log::Warn("{}: {}{}{} = {}: {}", file, where, keyPrefix, key, value, why);
}

namespace detail {
// Whole numbers print without a fraction (120.0 gives "120"); the 1e15 bound keeps the cast within
// long long. Others lose their trailing zeros, so 0.25 goes from "0.250000" to "0.25".
std::string NumberText(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string text = std::to_string(v);
    while (!text.empty() && text.back() == '0') text.pop_back();
    return text;
}
}  // namespace detail

namespace detail {

bool ReadScalar(const Json& j, bool& out) {
    if (j.is_boolean()) return out = j.get<bool>(), true;
    // The integers 0 and 1 also count as booleans; 2, 1.0 and "true" are refused.
    if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
        return out = j.get<long long>() != 0, true;
    return false;
}

bool ReadScalar(const Json& j, int& out) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        const long long v = j.get<long long>();
        // Checked while still 64 bits wide, since narrowing first would hide the overflow.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        return out = static_cast<int>(v), true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A float is accepted only when it is whole: 3.0 reads as 3, 3.5 fails. The 2e9 bound lies
        // inside int's range, so the cast below cannot overflow.
        if (d != std::floor(d) || std::abs(d) > 2e9) return false;
        return out = static_cast<int>(d), true;
    }
    return false;
}

// Goes through the int reader, so the accepted range is 0 to 2147483647.
bool ReadScalar(const Json& j, unsigned& out) {
    int v = 0;
    if (!ReadScalar(j, v) || v < 0) return false;
    return out = static_cast<unsigned>(v), true;
}

bool ReadScalar(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    return out = static_cast<float>(d), true;
}

bool ReadScalar(const Json& j, double& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    return out = d, true;
}

bool ReadScalar(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    return out = j.get<std::string>(), true;
}

namespace {
template <int N, typename V>
bool ReadFloats(const Json& j, V& out) {
    if (!j.is_array() || j.size() != N) return false;
    // Filled separately so that a bad element halfway leaves out untouched.
    V v{};
    for (int i = 0; i < N; ++i) {
        float f = 0;
        if (!ReadScalar(j[i], f)) return false;
        v[i] = f;
    }
    out = v;
    return true;
}
}  // namespace

bool ReadScalar(const Json& j, Vec2& out) { return ReadFloats<2>(j, out); }
bool ReadScalar(const Json& j, Vec3& out) { return ReadFloats<3>(j, out); }

bool ReadScalar(const Json& j, Vec4& out) {
    // Colours may be written as "#rrggbb" or "#rrggbbaa" too.
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned long v = 0;
        try {
            v = std::stoul(s.substr(1), nullptr, 16);
        } catch (...) {
            return false;
        }
        // Six digits carry no alpha, so they are shifted up and given FF: "#ff8000" becomes
        // ff8000ff, an opaque colour. Both forms then unpack with the same shifts.
        if (s.size() == 7) v = (v << 8) | 0xFF;
        out = Vec4(((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                   (v & 0xFF) / 255.0f);
        return true;
    }
    if (j.is_array() && j.size() == 3) {
        Vec3 rgb;
        if (!ReadFloats<3>(j, rgb)) return false;
        out = Vec4(rgb, 1.0f);
        return true;
    }
    return ReadFloats<4>(j, out);
}

bool ReadScalar(const Json& j, Quat& out) {
    // Three numbers are Euler degrees; four are a quaternion x, y, z, w.
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        if (!ReadFloats<3>(j, e)) return false;
        out = Euler(e);
        return true;
    }
    Vec4 q;
    if (!ReadFloats<4>(j, q)) return false;
    // The file order is x, y, z, w, but this constructor takes w first.
    const Quat r(q.w, q.x, q.y, q.z);
    // A near-zero quaternion has no direction to normalise, so it is refused. Other lengths are
    // accepted and scaled to one: 0, 0, 0, 2 becomes 0, 0, 0, 1.
    if (glm::length(r) < 1e-6f) return false;
    out = glm::normalize(r);
    return true;
}

// The caller must have checked that j is a string, as get throws on other types. The match is
// exact and case-sensitive, and out is unchanged when no name fits.
bool ReadEnumText(const Json& j, const std::pair<const char*, int>* names, size_t count, int& out) {
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < count; ++i) {
        if (s == names[i].first) return out = names[i].second, true;
    }
    return false;
}

GameObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string_view key) {
    if (!j.is_string()) return nullptr;
    if (!ctx.resolveObject) {
        ctx.Warn(key, &j, "references cannot be resolved here");
        return nullptr;
    }
    return ctx.resolveObject(j.get<std::string>());
}

void WarnUnknownKeys(const Json& j, const std::vector<std::string_view>& known, LoadContext& ctx,
                     std::string_view skipKey) {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // skipKey lets the caller exempt one key that is not among its fields.
        if (k == skipKey || (!k.empty() && k[0] == '#')) continue;  // "#..." keys are comments
        if (std::find(known.begin(), known.end(), k) == known.end())
            ctx.Warn(k, &it.value(), "unknown field; ignored");
    }
}

}  // namespace detail

// With no resolver set, the name is kept and root stays empty, which still counts as success. A
// name the resolver cannot find clears the whole reference, so the member ends up empty instead of
// keeping its default.
bool FieldTraits<TemplateRef>::Read(const Json& j, TemplateRef& out, LoadContext& ctx,
                                    std::string_view key) {
    if (j.is_null()) {
        out = TemplateRef{};
        return true;
    }
    if (!j.is_string()) return false;
    TemplateRef ref;
    ref.name = j.get<std::string>();
    if (ctx.resolveTemplate) {
        ref.root = ctx.resolveTemplate(ref.name);
        if (!ref.root) {
            ctx.Warn(key, &j, "no such template");
            out = TemplateRef{};
            return true;  // already warned
        }
    }
    out = std::move(ref);
    return true;
}

}  // namespace engine
