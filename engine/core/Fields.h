#pragma once
// Fields: each component lists its data fields once, with limits,
//
//     static constexpr auto Fields = engine::FieldList{
//         engine::Field{"dropDelay", &CrateDropper::dropDelay, engine::Min{0.0f}},
//         engine::Field{"crate", &CrateDropper::crate},
//     };
//
// and that one list loads the component from JSON (unknown keys and bad values are warned
// about with file and key, and the member keeps its default), copies it when a template is
// instantiated, and re-points references inside a copied tree to the copy.
//
// Configuration files are plain records read the same way (engine/content/ConfigFile.h): the
// record lists its fields, nested objects are records of their own, and every warning reads
//
//     <file>: <key path> = <value>: <what is wrong>; <what was used>
//
// for example "config/services.json: remoteConfig.maxBytes = 12: out of range (1024 .. 1048576);
// kept 65536". The limits in a field's comment ("[Limit: 0 .. 1]") are checked against its entry
// by a test, so the two cannot drift apart.

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

/// Where a load happens, for warnings, and how references in the file are resolved.
struct LoadContext {
    std::string file;        ///< Content file being read.
    std::string objectPath;  ///< Object whose component is being read.
    std::string component;   ///< Component type being read; empty for a configuration file.
    std::string keyPrefix;   ///< Key path of the record being read inside the file ("formats.banner.").
    /// Finds an object of the file (scene or template) by path ("Player/Camera").
    std::function<GameObject*(std::string_view path)> resolveObject;
    /// Finds a template's root by name, loading it on first use.
    std::function<GameObject*(std::string_view name)> resolveTemplate;
    int warnings = 0;

    /// Logs "file: object/component.key = value: why" (a configuration file: "file: key = value:
    /// why") and counts it.
    void Warn(std::string_view key, const Json* value, std::string_view why);
    /// The same for a value that is not JSON (a member, a saved setting), given as text.
    void WarnText(std::string_view key, std::string_view value, std::string_view why);
};

/// Old-to-new handle table used when a copied tree re-points its references. A sorted vector:
/// a table kept and cleared between uses allocates nothing once it has grown.
struct RefRemap {
    static uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
    void Add(Handle from, Handle to) {
        entries_.emplace_back(Key(from), to);
        sorted_ = false;
    }
    /// The handle a reference should hold after the copy (unchanged when outside the tree).
    Handle Map(Handle h) const {
        if (!sorted_) {
            std::sort(entries_.begin(), entries_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            sorted_ = true;
        }
        const uint64_t key = Key(h);
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const auto& e, uint64_t k) { return e.first < k; });
        return it != entries_.end() && it->first == key ? it->second : h;
    }
    void Clear() {
        entries_.clear();
        sorted_ = true;
    }

private:
    mutable std::vector<std::pair<uint64_t, Handle>> entries_;
    mutable bool sorted_ = true;
};

/// A reference to a template (prefab) by name; holds the template's root once resolved.
struct TemplateRef {
    std::string name;
    Ref<GameObject> root;

    GameObject* Get() const { return root.Get(); }
    explicit operator bool() const { return root.Get() != nullptr; }
};

/// Lower limit of a numeric field.
template <typename T>
struct Min {
    T value;
};
template <typename T>
Min(T) -> Min<T>;
/// Upper limit of a numeric field.
template <typename T>
struct Max {
    T value;
};
template <typename T>
Max(T) -> Max<T>;

/// Marks a field the file must give: its absence is warned about (the default is kept).
struct Required {};

/// Names of an enumeration's values, for fields that hold it: specialise per enum.
template <typename E>
struct EnumNames {
    static constexpr bool known = false;
};

/// How one type of field reads from JSON and re-points references. Specialise for new types.
template <typename T, typename Enable = void>
struct FieldTraits;

namespace detail {
bool ReadScalar(const Json& j, bool& out);
bool ReadScalar(const Json& j, int& out);
bool ReadScalar(const Json& j, unsigned& out);
bool ReadScalar(const Json& j, float& out);
bool ReadScalar(const Json& j, double& out);
bool ReadScalar(const Json& j, std::string& out);
bool ReadScalar(const Json& j, Vec2& out);
bool ReadScalar(const Json& j, Vec3& out);
bool ReadScalar(const Json& j, Vec4& out);
bool ReadScalar(const Json& j, Quat& out);
bool ReadEnumText(const Json& j, const std::pair<const char*, int>* names, size_t count, int& out);
GameObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string_view key);
void WarnUnknownKeys(const Json& j, const std::vector<std::string_view>& known,
                     LoadContext& ctx, std::string_view skipKey);

template <typename T>
concept HasFields = requires { T::Fields; };
}  // namespace detail

template <typename T>
    requires requires(const Json& j, T& v) { detail::ReadScalar(j, v); }
struct FieldTraits<T> {
    static bool Read(const Json& j, T& out, LoadContext&, std::string_view) {
        return detail::ReadScalar(j, out);
    }
    static void Remap(T&, const RefRemap&) {}
};

template <typename E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    static bool Read(const Json& j, E& out, LoadContext&, std::string_view) {
        int v = 0;
        if constexpr (EnumNames<E>::known) {
            if (json::IsString(j)) {
                if (!detail::ReadEnumText(j, EnumNames<E>::values, std::size(EnumNames<E>::values), v))
                    return false;
                out = static_cast<E>(v);
                return true;
            }
        }
        if (!detail::ReadScalar(j, v)) return false;
        if constexpr (EnumNames<E>::known) {
            // A number must still be one of the named values.
            bool named = false;
            for (const auto& [name, value] : EnumNames<E>::values) named |= value == v;
            if (!named) return false;
        }
        out = static_cast<E>(v);
        return true;
    }
    static void Remap(E&, const RefRemap&) {}
};

template <typename T>
struct FieldTraits<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx, std::string_view key) {
        if (json::IsNull(j)) {
            out = nullptr;
            return true;
        }
        if (!json::IsString(j)) return false;
        GameObject* go = detail::ResolveObjectRef(j, ctx, key);
        if (!go) {
            ctx.Warn(key, &j, "no object at this path; left empty");
            return true;  // already warned
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out = go;
        } else {
            T* c = go->GetComponent<T>();
            if (!c) {
                ctx.Warn(key, &j, "the object has no component of the field's type");
                return true;  // already warned
            }
            out = c;
        }
        return true;
    }
    static void Remap(Ref<T>& ref, const RefRemap& remap) { ref.SetHandle(remap.Map(ref.GetHandle())); }
};

template <>
struct FieldTraits<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& out, LoadContext& ctx, std::string_view key);
    static void Remap(TemplateRef&, const RefRemap&) {}
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx, std::string_view key) {
        if (!json::IsArray(j)) return false;
        std::vector<T> items;
        items.reserve(json::Size(j));
        for (size_t i = 0; i < json::Size(j); ++i) {
            T item{};
            const std::string itemKey = std::string(key) + "[" + std::to_string(i) + "]";
            if (FieldTraits<T>::Read(json::At(j, i), item, ctx, itemKey)) {
                items.push_back(std::move(item));
            } else {
                ctx.Warn(itemKey, &json::At(j, i), "not a valid item; skipped");
            }
        }
        out = std::move(items);
        return true;
    }
    static void Remap(std::vector<T>& v, const RefRemap& remap) {
        for (T& item : v) FieldTraits<T>::Remap(item, remap);
    }
};

/// A field that may be absent: empty unless the file gives it (an override of a setting).
template <typename T>
struct FieldTraits<std::optional<T>> {
    static bool Read(const Json& j, std::optional<T>& out, LoadContext& ctx, std::string_view key) {
        T value = out.value_or(T{});
        if (!FieldTraits<T>::Read(j, value, ctx, key)) return false;
        out = std::move(value);
        return true;
    }
    static void Remap(std::optional<T>& v, const RefRemap& remap) {
        if (v) FieldTraits<T>::Remap(*v, remap);
    }
};

/// Entries by name ("units": {"<id>": {...}}); "#..." names are comments.
template <typename T>
struct FieldTraits<std::map<std::string, T, std::less<>>> {
    static bool Read(const Json& j, std::map<std::string, T, std::less<>>& out, LoadContext& ctx,
                     std::string_view key) {
        if (!json::IsObject(j)) return false;
        std::map<std::string, T, std::less<>> entries;
        for (const std::string& name : json::Keys(j)) {
            if (!name.empty() && name[0] == '#') continue;
            const std::string entryKey = std::string(key) + "." + name;
            const Json& value = *json::Member(j, name.c_str());
            T entry{};
            if (FieldTraits<T>::Read(value, entry, ctx, entryKey)) {
                entries.emplace(name, std::move(entry));
            } else {
                ctx.Warn(entryKey, &value, "not a valid entry; skipped");
            }
        }
        out = std::move(entries);
        return true;
    }
    static void Remap(std::map<std::string, T, std::less<>>& v, const RefRemap& remap) {
        for (auto& [name, entry] : v) FieldTraits<T>::Remap(entry, remap);
    }
};

/// A fixed number of items; a list of another length is warned about, and what fits is read.
template <typename T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static bool Read(const Json& j, std::array<T, N>& out, LoadContext& ctx, std::string_view key) {
        if (!json::IsArray(j)) return false;
        if (json::Size(j) != N)
            ctx.Warn(key, &j, "lists " + std::to_string(json::Size(j)) + " items, expected " + std::to_string(N) +
                                  "; the rest left at their defaults");
        for (size_t i = 0; i < N && i < json::Size(j); ++i) {
            const std::string itemKey = std::string(key) + "[" + std::to_string(i) + "]";
            T item = out[i];
            if (FieldTraits<T>::Read(json::At(j, i), item, ctx, itemKey)) {
                out[i] = std::move(item);
            } else {
                ctx.Warn(itemKey, &json::At(j, i), "not a valid item; default kept");
            }
        }
        return true;
    }
    static void Remap(std::array<T, N>& v, const RefRemap& remap) {
        for (T& item : v) FieldTraits<T>::Remap(item, remap);
    }
};

template <typename T>
void ReadFields(const Json& j, T& object, LoadContext& ctx, std::string_view skipKey = {});
template <typename T>
void RemapFields(T& object, const RefRemap& remap);

/// A plain record with its own Fields list (a list entry such as a preload pair).
template <typename T>
    requires(detail::HasFields<T> && !std::is_base_of_v<Object, T>)
struct FieldTraits<T> {
    static bool Read(const Json& j, T& out, LoadContext& ctx, std::string_view key) {
        if (!json::IsObject(j)) return false;
        // Warnings inside name the record's own key path ("formats.banner.fill").
        const size_t prefixLength = ctx.keyPrefix.size();
        ctx.keyPrefix.append(key).append(".");
        ReadFields(j, out, ctx);
        ctx.keyPrefix.resize(prefixLength);
        return true;
    }
    static void Remap(T& v, const RefRemap& remap) { RemapFields(v, remap); }
};

/// One data field: its JSON key, its member and its limits.
template <typename C, typename M, typename... Limits>
struct Field {
    const char* name;
    M C::*member;
    std::tuple<Limits...> limits;

    constexpr Field(const char* n, M C::*m, Limits... l) : name(n), member(m), limits(l...) {}
};

/// The list of a class's fields.
template <typename... F>
struct FieldList {
    std::tuple<F...> items;
    constexpr FieldList(F... f) : items(f...) {}
};
template <>
struct FieldList<> {
    std::tuple<> items;
};

namespace detail {
template <typename M>
struct IsOptional : std::false_type {};
template <typename M>
struct IsOptional<std::optional<M>> : std::true_type {};

template <typename M, typename L>
void ApplyLimit(const M& value, const L& limit, bool& outOfRange) {
    if constexpr (IsOptional<M>::value) {
        if (value) ApplyLimit(*value, limit, outOfRange);
    } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4>) {
        for (int i = 0; i < M::length(); ++i) ApplyLimit(value[i], limit, outOfRange);  // each component
    } else if constexpr (std::is_arithmetic_v<M> && requires { limit.value; }) {
        using LT = std::decay_t<decltype(limit.value)>;
        if constexpr (std::is_same_v<L, Min<LT>>) {
            if (value < static_cast<M>(limit.value)) outOfRange = true;
        } else if constexpr (std::is_same_v<L, Max<LT>>) {
            if (value > static_cast<M>(limit.value)) outOfRange = true;
        }
    }
}

std::string NumberText(double v);

/// The limits of a field as its comment writes them: ">= 0", "<= 120", "0 .. 1".
template <typename... L>
std::string LimitText(const std::tuple<L...>& limits) {
    std::string low, high;
    std::apply(
        [&](const auto&... limit) {
            (
                [&] {
                    using T = std::decay_t<decltype(limit)>;
                    if constexpr (requires { limit.value; }) {
                        using LT = std::decay_t<decltype(limit.value)>;
                        if constexpr (std::is_same_v<T, Min<LT>>) low = NumberText(static_cast<double>(limit.value));
                        if constexpr (std::is_same_v<T, Max<LT>>) high = NumberText(static_cast<double>(limit.value));
                    }
                }(),
                ...);
        },
        limits);
    if (!low.empty() && !high.empty()) return low + " .. " + high;
    if (!low.empty()) return ">= " + low;
    if (!high.empty()) return "<= " + high;
    return {};
}

/// A member's value for a warning's "kept ..." part.
template <typename M>
std::string ValueText(const M& value) {
    if constexpr (IsOptional<M>::value) {
        return value ? ValueText(*value) : std::string("the default");
    } else if constexpr (std::is_same_v<M, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<M>) {
        return NumberText(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const M&, std::string_view>) {
        return "\"" + std::string(std::string_view(value)) + "\"";
    } else {
        return "the default";
    }
}

template <typename... L>
constexpr bool HasRequired(const std::tuple<L...>*) {
    return (std::is_same_v<L, Required> || ...);
}
}  // namespace detail

template <typename T>
void ReadFields(const Json& j, T& object, LoadContext& ctx, std::string_view skipKey) {
    if constexpr (detail::HasFields<T>) {
        std::vector<std::string_view> known;
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        known.push_back(field.name);
                        using M = std::remove_reference_t<decltype(object.*(field.member))>;
                        const Json* value = json::Member(j, field.name);
                        if (!value) {
                            if constexpr (detail::HasRequired(static_cast<decltype(&field.limits)>(nullptr)))
                                ctx.Warn(field.name, nullptr, "missing; kept " + detail::ValueText(object.*(field.member)));
                            return;
                        }
                        M parsed = object.*(field.member);
                        if (!FieldTraits<M>::Read(*value, parsed, ctx, field.name)) {
                            ctx.Warn(field.name, value, "not a valid value; kept " + detail::ValueText(object.*(field.member)));
                            return;
                        }
                        bool outOfRange = false;
                        std::apply([&](const auto&... lim) { (detail::ApplyLimit(parsed, lim, outOfRange), ...); },
                                   field.limits);
                        if (outOfRange) {
                            ctx.Warn(field.name, value,
                                     "out of range (" + detail::LimitText(field.limits) + "); kept " +
                                         detail::ValueText(object.*(field.member)));
                            return;
                        }
                        object.*(field.member) = std::move(parsed);
                    }(),
                    ...);
            },
            T::Fields.items);
        detail::WarnUnknownKeys(j, known, ctx, skipKey);
    } else {
        detail::WarnUnknownKeys(j, {}, ctx, skipKey);
    }
}

/// Whether `value` is inside the limits the Fields entry of `member` declares (true when the
/// member has no entry or no limits). For values that come from outside a file: a download, a
/// saved preference.
template <typename T, typename M>
bool WithinFieldLimits(M T::*member, const M& value) {
    bool outOfRange = false;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if constexpr (std::is_same_v<std::decay_t<decltype(field.member)>, M T::*>) {
                        if (field.member != member) return;
                        std::apply([&](const auto&... lim) { (detail::ApplyLimit(value, lim, outOfRange), ...); },
                                   field.limits);
                    }
                }(),
                ...);
        },
        T::Fields.items);
    return !outOfRange;
}

/// The limits the Fields entry of `member` declares, as a comment writes them (">= 0"); empty
/// when it has none.
template <typename T, typename M>
std::string FieldLimitText(M T::*member) {
    std::string text;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if constexpr (std::is_same_v<std::decay_t<decltype(field.member)>, M T::*>) {
                        if (field.member == member) text = detail::LimitText(field.limits);
                    }
                }(),
                ...);
        },
        T::Fields.items);
    return text;
}

/// Puts every member of a record that is outside its field's limits back to the record's
/// default, warning as a file would ("source: key = value: out of range (...); kept ...").
/// For records filled in by code. Returns the number of members put back.
template <typename T>
int ResetOutOfRange(T& record, std::string_view source) {
    const T defaults{};
    LoadContext ctx;
    ctx.file = std::string(source);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    auto& value = record.*(field.member);
                    bool outOfRange = false;
                    std::apply([&](const auto&... lim) { (detail::ApplyLimit(value, lim, outOfRange), ...); },
                               field.limits);
                    if (!outOfRange) return;
                    ctx.WarnText(field.name, detail::ValueText(value),
                                 "out of range (" + detail::LimitText(field.limits) + "); kept " +
                                     detail::ValueText(defaults.*(field.member)));
                    value = defaults.*(field.member);
                }(),
                ...);
        },
        T::Fields.items);
    return ctx.warnings;
}

template <typename T>
void CopyFields(T& dst, const T& src) {
    if constexpr (detail::HasFields<T>) {
        std::apply([&](const auto&... field) { ((dst.*(field.member) = src.*(field.member)), ...); },
                   T::Fields.items);
    }
}

template <typename T>
void RemapFields(T& object, const RefRemap& remap) {
    if constexpr (detail::HasFields<T>) {
        std::apply(
            [&](const auto&... field) {
                (FieldTraits<std::remove_reference_t<decltype(object.*(field.member))>>::Remap(
                     object.*(field.member), remap),
                 ...);
            },
            T::Fields.items);
    }
}

}  // namespace engine
