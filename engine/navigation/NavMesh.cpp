/*
 * Forwards each mesh question to the live world's Navigation, looked up anew on every call, so
 * nothing is cached between worlds. With no Navigation the answer is false, and a hit or path
 * result is reset so old data cannot pass for an answer.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/Navigation.h"

namespace engine {

float NavMeshPath::Length() const {
    float length = 0.0f;
    // Starting at 1 makes an empty or one-corner path 0 m; corners (0,0,0), (3,0,0), (3,0,4) give
    // 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (Navigation* nav = Navigation::Find()) return nav->SamplePosition(point, hit, maxDistance, areaMask);
    hit = NavMeshHit{};
    return false;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, int areaMask) {
    if (Navigation* nav = Navigation::Find()) return nav->CalculatePath(from, to, path, areaMask);
    path.Clear();
    return false;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, int areaMask) {
    if (Navigation* nav = Navigation::Find()) return nav->Raycast(from, to, hit, areaMask);
    hit = NavMeshHit{};
    return false;
}

bool NavMesh::RandomPoint(Vec3& point, int areaMask) {
    Navigation* nav = Navigation::Find();
    // Without a Navigation, `point` keeps the caller's value.
    return nav && nav->RandomPoint(point, areaMask);
}

bool NavMesh::RandomPointInRadius(const Vec3& center, float radius, Vec3& point, int areaMask) {
    Navigation* nav = Navigation::Find();
    return nav && nav->RandomPointInRadius(center, radius, point, areaMask);
}

}  // namespace engine
