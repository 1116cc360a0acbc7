#pragma once
// The registry of component classes: what content files name in "type", how each class is
// created, loaded, copied and re-pointed, and which messages it handles.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Message.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

/// The per-frame callbacks a component class overrides; the world calls a component only for
/// those (bits of ComponentType::calls).
enum ComponentCalls : uint8_t {
    kCallsUpdate = 1,
    kCallsLateUpdate = 2,
    kCallsAppEvents = 4,  ///< OnApplicationFocus or OnApplicationPause
    kCallsAll = 7,
};

struct ComponentType {
    std::string name;      ///< Class name without namespace, as content files write it.
    std::string fullName;  ///< Class name with its namespace, e.g. "OrloSDK.MyAds".
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*load)(Component&, const Json&, LoadContext&) = nullptr;
    void (*copy)(Component& dst, const Component& src) = nullptr;
    void (*remap)(Component&, const RefRemap&) = nullptr;
    std::vector<MessageHandler> messages;
    std::vector<std::string> fieldNames;
    /// Which per-frame callbacks `cppClass` overrides (ComponentCalls bits). A record made by
    /// hand keeps every bit.
    uint8_t calls = kCallsAll;
    /// The class the record describes. A component of another class that reports this record
    /// (a subclass without its own) is called for everything.
    const std::type_info* cppClass = nullptr;

    /// The ComponentCalls bits that apply to `c`, whose record this is.
    uint8_t CallsOf(const Component& c) const {
        return cppClass != nullptr && *cppClass == typeid(c) ? calls : uint8_t{kCallsAll};
    }

    /// The handler of `message`, or null.
    const MessageHandler* FindMessage(NameId message) const {
        for (const MessageHandler& m : messages) {
            if (m.name == message) return &m;
        }
        return nullptr;
    }

    /// A registered type by name, or null.
    static const ComponentType* Find(std::string_view name);
    /// Adds a type (which must outlive its registration) to the registry; a second type of the
    /// same name is refused. Layers register theirs in their install step.
    static bool Register(const ComponentType& type);
    /// Takes a registered type out of the registry again (at shutdown); unknown types are ignored.
    static void Unregister(const ComponentType& type);
    /// Every registered type.
    static std::vector<const ComponentType*> All();

    /// Builds the type record of class T from its Fields and Messages lists.
    template <typename T>
    static ComponentType Describe(std::string_view qualifiedName);
};

namespace detail {
std::string_view UnqualifiedName(std::string_view name);
std::string DottedName(std::string_view qualifiedName);

/// The compiler's full name of T ("OrloSDK::MyAds").
template <typename T>
std::string_view QualifiedTypeName() {
    std::string_view pretty = __PRETTY_FUNCTION__;
    const size_t start = pretty.find("T = ");
    if (start == std::string_view::npos) return {};
    pretty.remove_prefix(start + 4);
    return pretty.substr(0, pretty.find_first_of(";]"));
}

// Whether T declares its own version of a Component callback. A callback that is not public in
// T cannot be Component's (those are public), so it was declared again below Component.
template <typename T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    return true;
}
template <typename T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return true;
}
template <typename T>
constexpr bool OverridesAppEvents() {
    bool focus = true, pause = true;
    if constexpr (requires { &T::OnApplicationFocus; })
        focus = !std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>;
    if constexpr (requires { &T::OnApplicationPause; })
        pause = !std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;
    return focus || pause;
}

template <typename T>
void CollectMessages(std::vector<MessageHandler>& out) {
    if constexpr (requires { T::Messages; }) {
        constexpr size_t n = std::tuple_size_v<decltype(T::Messages.items)>;
        [&]<size_t... I>(std::index_sequence<I...>) {
            (out.push_back(MessageHandler{InternName(std::get<I>(T::Messages.items).name),
                                          &HandlerOf<std::get<I>(T::Messages.items).method>::Call}),
             ...);
        }(std::make_index_sequence<n>{});
    }
}
}  // namespace detail

template <typename T>
ComponentType ComponentType::Describe(std::string_view qualifiedName) {
    ComponentType t;
    t.name = std::string(detail::UnqualifiedName(qualifiedName));
    const std::string_view full = detail::QualifiedTypeName<T>();
    t.fullName = detail::DottedName(full.empty() ? qualifiedName : full);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    t.load = [](Component& c, const Json& j, LoadContext& ctx) {
        ReadFields(j, static_cast<T&>(c), ctx, "type");
    };
    t.copy = [](Component& dst, const Component& src) {
        CopyFields(static_cast<T&>(dst), static_cast<const T&>(src));
    };
    t.remap = [](Component& c, const RefRemap& refs) { RemapFields(static_cast<T&>(c), refs); };
    if constexpr (detail::HasFields<T>) {
        std::apply([&](const auto&... f) { (t.fieldNames.emplace_back(f.name), ...); }, T::Fields.items);
    }
    detail::CollectMessages<T>(t.messages);
    t.calls = static_cast<uint8_t>((detail::OverridesUpdate<T>() ? kCallsUpdate : 0) |
                                   (detail::OverridesLateUpdate<T>() ? kCallsLateUpdate : 0) |
                                   (detail::OverridesAppEvents<T>() ? kCallsAppEvents : 0));
    t.cppClass = &typeid(T);
    return t;
}

}  // namespace engine

/// Defines the type record of a component class (declared with ORLO_COMPONENT); put it in the
/// class's .cpp file. Content finds the class by name once its layer's install step lists it.
#define ORLO_DEFINE_COMPONENT(Class)                                                       \
    const ::engine::ComponentType& Class::StaticType() {                                   \
        static const ::engine::ComponentType type =                                        \
            ::engine::ComponentType::Describe<Class>(#Class);                              \
        return type;                                                                       \
    }                                                                                      \
    const ::engine::ComponentType& Class::Type() const { return StaticType(); }

// Component classes no longer register themselves when their library loads.
#define ORLO_REGISTER_COMPONENT(Class)                                                     \
    static_assert(false, "write ORLO_DEFINE_COMPONENT(" #Class ") and list the class in its "   \
                         "layer's install step (e.g. game/GameInstall.cpp)")

#define ORLO_CONCAT_INNER(a, b) a##b
#define ORLO_CONCAT(a, b) ORLO_CONCAT_INNER(a, b)
