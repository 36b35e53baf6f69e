#pragma once

#include <string_view>

namespace engine {

// A routine or method a class lets others reach by name, held together with the member function
// the name runs. A class declares one per name; its class table registers it, and starting,
// stopping, invoking, cancelling and asking all take the same object (it reads as its name), so
// that a misspelt name fails to compile instead of stopping or cancelling nothing in silence.
template <class Fn>
struct NamedCall {
    std::string_view name;
    Fn fn;

    constexpr operator std::string_view() const { return name; }
};

template <class C, class R, class... A>
constexpr NamedCall<R (C::*)(A...)> Named(std::string_view name, R (C::*fn)(A...)) {
    return {name, fn};
}

}  // namespace engine
