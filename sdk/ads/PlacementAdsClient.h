#pragma once
// The client interface of the second ad network: interstitial and rewarded placements named by
// text, an initialization with the app's game id, and results reported to listener objects.
// Listener calls arrive on the main thread.

#include <string>

namespace OrloSDK {

enum class PlacementInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class PlacementLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class PlacementShowError {
    Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection,
    AlreadyShowing, InternalError, Timeout
};
/// How a shown placement ended: only Completed means it was watched to its end.
enum class PlacementShowCompletion { Skipped, Completed, Unknown };

/// Upper-case names of the error kinds, as log lines show them ("NO_FILL").
const char* ToString(PlacementInitError e);
const char* ToString(PlacementLoadError e);
const char* ToString(PlacementShowError e);
const char* ToString(PlacementShowCompletion c);

class PlacementInitListener {
public:
    virtual ~PlacementInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(PlacementInitError error, const std::string& message) = 0;
};

class PlacementLoadListener {
public:
    virtual ~PlacementLoadListener() = default;
    virtual void OnPlacementLoaded(const std::string& placementId) = 0;
    virtual void OnPlacementFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                        const std::string& message) = 0;
};

class PlacementShowListener {
public:
    virtual ~PlacementShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, PlacementShowError error,
                                       const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, PlacementShowCompletion state) = 0;
};

class PlacementAdsClient {
public:
    virtual ~PlacementAdsClient() = default;

    /// Starts initialization with the app's game id.
    virtual void Initialize(const std::string& gameId, bool testMode, PlacementInitListener* listener) = 0;
    /// Loads a placement; the result goes to `listener`.
    virtual void Load(const std::string& placementId, PlacementLoadListener* listener) = 0;
    /// Shows a loaded placement; what happens goes to `listener`.
    virtual void Show(const std::string& placementId, PlacementShowListener* listener) = 0;
    /// Stops every pending call to these listeners (their owner is going away).
    virtual void Forget(const PlacementInitListener* init, const PlacementLoadListener* load,
                        const PlacementShowListener* show) = 0;
};

}  // namespace OrloSDK
