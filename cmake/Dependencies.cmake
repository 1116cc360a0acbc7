# How each Debian package is found. Imported targets are named orlo::<lib>
# wherever the package ships none of its own.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
add_library(orlo::sodium ALIAS PkgConfig::SODIUM)

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(orlo::stb ALIAS PkgConfig::STB)

pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

# Bullet: CMake's own module (the package's config file is broken on Debian).
find_package(Bullet REQUIRED)
add_library(orlo_bullet INTERFACE)
target_include_directories(orlo_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(orlo_bullet INTERFACE ${BULLET_LIBRARIES})
add_library(orlo::bullet ALIAS orlo_bullet)

# Recast/Detour: no pkg-config and no config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(orlo_recast INTERFACE)
target_include_directories(orlo_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  target_link_libraries(orlo_recast INTERFACE ${RECAST_${lib}_LIBRARY})
endforeach()
add_library(orlo::recast ALIAS orlo_recast)
