#pragma once
// The running application as a whole: a request to quit that the frame loop honours at the end
// of the frame it was made in.

namespace engine {

class Application {
public:
    /// Asks the app to quit; the frame loop stops after the current frame.
    static void Quit();
    /// True once Quit was called in this run.
    static bool IsQuitRequested();
    /// Forgets a quit request (a new run, tests).
    static void ResetQuit();
};

}  // namespace engine
