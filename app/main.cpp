// The game's entry point: command line, then the app.

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    int status = 0;
    auto options = app::ParseCommandLine(argc, argv, status);
    if (!options) return status;
    return app::Run(*options);
}
