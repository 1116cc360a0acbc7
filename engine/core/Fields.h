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

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <functional>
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
    std::string component;   ///< Component type being read.
    /// Finds an object of the file (scene or template) by path ("Player/Camera").
    std::function<GameObject*(std::string_view path)> resolveObject;
    /// Finds a template's root by name, loading it on first use.
    std::function<GameObject*(std::string_view name)> resolveTemplate;
    int warnings = 0;

    /// Logs "file: object/component.key = value: why" and counts it.
    void Warn(std::string_view key, const Json* value, std::string_view why);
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
        ReadFields(j, out, ctx);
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
template <typename M, typename L>
void ApplyLimit(M& value, const L& limit, bool& clamped) {
    if constexpr (std::is_arithmetic_v<M>) {
        using LT = std::decay_t<decltype(limit.value)>;
        if constexpr (std::is_same_v<L, Min<LT>>) {
            if (value < static_cast<M>(limit.value)) clamped = true;
        } else if constexpr (std::is_same_v<L, Max<LT>>) {
            if (value > static_cast<M>(limit.value)) clamped = true;
        }
    }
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
                        const Json* value = json::Member(j, field.name);
                        if (!value) return;
                        using M = std::remove_reference_t<decltype(object.*(field.member))>;
                        M parsed = object.*(field.member);
                        if (!FieldTraits<M>::Read(*value, parsed, ctx, field.name)) {
                            ctx.Warn(field.name, value, "wrong type; default kept");
                            return;
                        }
                        bool outOfRange = false;
                        std::apply([&](const auto&... lim) { (detail::ApplyLimit(parsed, lim, outOfRange), ...); },
                                   field.limits);
                        if (outOfRange) {
                            ctx.Warn(field.name, value, "out of range; default kept");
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
