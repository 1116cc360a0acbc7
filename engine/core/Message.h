#pragma once
// Messages by name: SendMessage("Damage", 20.0f) reaches every component of the object whose
// class registered a handler for "Damage". No receiver is fine.

#include "engine/core/Math.h"
#include "engine/core/Name.h"

#include <tuple>
#include <variant>
#include <vector>

namespace engine {

class Component;

/// The one argument of a message: none, an int, a float or a vector.
using MessageArg = std::variant<std::monostate, int, float, Vec3>;

/// One handler of a class: a name and a call that unpacks the argument (false: wrong kind).
struct MessageHandler {
    NameId name;
    bool (*call)(Component& target, const MessageArg& arg);
};

namespace detail {
template <typename A>
bool ConvertArg(const MessageArg& arg, A& out) {
    if constexpr (std::is_same_v<A, float>) {
        if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<A, int>) {
        if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
        return false;
    } else if constexpr (std::is_same_v<A, Vec3>) {
        if (auto* v = std::get_if<Vec3>(&arg)) return out = *v, true;
        return false;
    } else {
        static_assert(sizeof(A) == 0, "message handlers take nothing, int, float or Vec3");
    }
}
}  // namespace detail

/// Declares one message handler of class C: Message{"Damage", &Enemy::Damage}.
template <typename C, typename... A>
struct Message {
    const char* name;
    void (C::*method)(A...);
};
template <typename C, typename... A>
Message(const char*, void (C::*)(A...)) -> Message<C, A...>;

/// The handlers of a class, listed once: static constexpr auto Messages = MessageList{...};
template <typename... M>
struct MessageList {
    std::tuple<M...> items;
    constexpr MessageList(M... m) : items(m...) {}
};

namespace detail {
template <auto Method, typename C, typename... A>
bool CallHandler(Component& target, const MessageArg& arg) {
    auto& self = static_cast<C&>(target);
    if constexpr (sizeof...(A) == 0) {
        (self.*Method)();
        return true;
    } else {
        static_assert(sizeof...(A) == 1, "message handlers take at most one argument");
        std::tuple<std::decay_t<A>...> value{};
        // A handler that wants a value but was sent none gets the zero value.
        if (!ConvertArg(arg, std::get<0>(value)) && !std::holds_alternative<std::monostate>(arg))
            return false;
        (self.*Method)(std::get<0>(value));
        return true;
    }
}

template <auto Method>
struct HandlerOf;
template <typename C, typename... A, void (C::*Method)(A...)>
struct HandlerOf<Method> {
    static bool Call(Component& target, const MessageArg& arg) {
        return CallHandler<Method, C, A...>(target, arg);
    }
};
}  // namespace detail

}  // namespace engine
