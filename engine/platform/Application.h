#pragma once
// The running application as the game sees it: a request to quit, which the frame loop honours
// at the end of the frame it was made in (a phone's "exit" button; on the desktop the window
// closes the same way).

namespace engine {

class Application {
public:
    /// Asks the frame loop to stop after the current frame.
    static void Quit();
    /// True once Quit was called in this process (until ResetQuit).
    static bool QuitRequested();
    /// Forgets a quit request (tests).
    static void ResetQuit();
};

}  // namespace engine
