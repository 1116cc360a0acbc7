// Fixture of the layer check: the tools are below the program that runs them.
#include "game/battle/GameUI.h"
#include "app/App.h"
