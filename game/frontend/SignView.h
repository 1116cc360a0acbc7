#pragma once
// Asks a world-clock web service for the current date when it starts and keeps it in `today`.
// Nothing else reads it; the sign-in keys it declares are read and written by nothing.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Sequence.h"

#include <chrono>
#include <string>

namespace game {

class SignView final : public engine::Component {
    ORLO_COMPONENT(SignView)
public:
    static constexpr const char* SignNumPrefs = "SignNum";
    static constexpr const char* SignDataPrefs = "SignData";

    /// Address of the world-clock service ("" uses the build configuration's).
    std::string ntpUrl;
    /// The date the service gave; unset (the epoch) until it answered with one.
    std::chrono::system_clock::time_point today{};

    void Start() override;

    /// Reads a world-clock answer: a bare date-time, or the "currentDateTime" member of a JSON
    /// object. Nothing when it holds no date.
    static std::optional<std::chrono::system_clock::time_point> ReadDate(std::string_view body);

private:
    engine::Sequence RequestToday(std::string url);

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"ntpUrl", &SignView::ntpUrl},
    };
};

}  // namespace game
