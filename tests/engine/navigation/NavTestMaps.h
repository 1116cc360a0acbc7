#pragma once
// Small maps the navigation tests bake: a 20 x 20 m floor whose top is at y = 0, with or
// without a thin 3 m wall across the middle (x = 0, z from -6 to 6).

#include "engine/navigation/NavMeshGeometry.h"

namespace navtest {

inline engine::NavMeshGeometry Floor() {
    engine::NavMeshGeometry g;
    g.AddBox(engine::Vec3(0.0f, -0.5f, 0.0f), engine::Vec3(20.0f, 1.0f, 20.0f));
    return g;
}

inline engine::NavMeshGeometry FloorWithWall() {
    engine::NavMeshGeometry g = Floor();
    g.AddBox(engine::Vec3(0.0f, 1.5f, 0.0f), engine::Vec3(0.4f, 3.0f, 12.0f));
    return g;
}

/// True when p is inside the wall's footprint grown by `margin` metres.
inline bool InsideWall(const engine::Vec3& p, float margin) {
    return std::abs(p.x) < 0.2f + margin && std::abs(p.z) < 6.0f + margin;
}

}  // namespace navtest
