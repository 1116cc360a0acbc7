/*
 * Turns the second ad network's initialization, load, show and completion values into fixed
 * upper-case text for log lines. The overload is picked by the enumeration's type, and each one is
 * a plain switch that keeps no state. Results are string literals, so a caller may keep the
 * pointer for the life of the program and must not free it.
 */
#include "sdk/ads/PlacementAdsClient.h"

namespace OrloSDK {

const char* ToString(PlacementInitError e) {
    switch (e) {
        case PlacementInitError::Unknown: return "UNKNOWN";
        case PlacementInitError::InternalError: return "INTERNAL_ERROR";
        case PlacementInitError::InvalidArgument: return "INVALID_ARGUMENT";
        case PlacementInitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value with no case, such as an integer 9 cast to the enumeration; it then
    // reads the same as Unknown. The switch has no default label, so a compiler can still warn
    // when a new enumerator lacks its case.
    return "UNKNOWN";
}

const char* ToString(PlacementLoadError e) {
    switch (e) {
        case PlacementLoadError::Unknown: return "UNKNOWN";
        case PlacementLoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case PlacementLoadError::InternalError: return "INTERNAL_ERROR";
        case PlacementLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case PlacementLoadError::NoFill: return "NO_FILL";
        case PlacementLoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* ToString(PlacementShowError e) {
    switch (e) {
        case PlacementShowError::Unknown: return "UNKNOWN";
        case PlacementShowError::NotInitialized: return "NOT_INITIALIZED";
        case PlacementShowError::NotReady: return "NOT_READY";
        case PlacementShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case PlacementShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case PlacementShowError::NoConnection: return "NO_CONNECTION";
        case PlacementShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case PlacementShowError::InternalError: return "INTERNAL_ERROR";
        case PlacementShowError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

// Skipped and Completed keep different texts, so a log line shows whether the placement was
// watched to its end.
const char* ToString(PlacementShowCompletion c) {
    switch (c) {
        case PlacementShowCompletion::Skipped: return "SKIPPED";
        case PlacementShowCompletion::Completed: return "COMPLETED";
        case PlacementShowCompletion::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

}  // namespace OrloSDK
