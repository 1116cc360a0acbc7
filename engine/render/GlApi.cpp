/*
 * Holds the one function table behind gl(), together with the flag that says it is filled. Loading
 * must succeed before anything is called through the table, and unloading puts the null pointers
 * back.
 */
#include "engine/render/GlApi.h"

#include "engine/core/Log.h"

namespace engine::render {

namespace {
GlFunctions g_table;
bool g_loaded = false;
}  // namespace

bool LoadGlFunctions(void* (*getProc)(const char* name), const char** missing) {
    // Filled locally first, so a failed load leaves the current table and flag as they were.
    GlFunctions table;
    const char* first = nullptr;
#define ORLO_GL_LOAD(ret, name, args)                                                    \
    table.name = reinterpret_cast<ret(*) args>(getProc("gl" #name));                  \
    if (!table.name && !first) first = "gl" #name;
    ORLO_GL_FUNCTIONS(ORLO_GL_LOAD)
#undef ORLO_GL_LOAD
    if (missing) *missing = first;
    if (first) return false;
    g_table = table;
    g_loaded = true;
    return true;
}

void UnloadGlFunctions() {
    g_table = GlFunctions{};
    g_loaded = false;
}

GlFunctions& gl() { return g_table; }

bool GlLoaded() { return g_loaded; }

bool CheckGlError(const char* where) {
    // Without a loaded table GetError is a null pointer. Each later call to it also clears the
    // error it returns.
    if (!g_loaded) return false;
    bool any = false;
    // A lost context can report errors forever; a few are enough to see what happened.
    for (int i = 0; i < 8; ++i) {
        const GLenum e = g_table.GetError();
        if (e == glc::kNoError) break;
        log::Error("OpenGL error 0x{:04x} after {}", e, where);
        any = true;
    }
    return any;
}

}  // namespace engine::render
