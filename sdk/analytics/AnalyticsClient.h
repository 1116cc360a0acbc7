#pragma once
// The client interface of the analytics SDK: named events with text parameters, user
// properties and collection settings. Safe to call from any thread.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace OrloSDK {

/// One event parameter; the game sends every value as text.
struct AnalyticsParameter {
    std::string name;
    std::string value;
};

/// The analytics SDK's own names of predefined events and user properties.
struct AnalyticsNames {
    static constexpr std::string_view EventLevelStart = "level_start";
    static constexpr std::string_view EventLevelEnd = "level_end";
    static constexpr std::string_view EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr std::string_view EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    /// Switches collection on or off; nothing is recorded until it is switched on.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Sets a property sent with every later event.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    /// Inactivity after which a new session starts.
    virtual void SetSessionTimeoutDuration(std::chrono::seconds timeout) = 0;
    /// Records an event with its parameters in order.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace OrloSDK
