/*
 * Turns a hit into an effect object, a sound and a decal, picked from a table by impact event and
 * surface. Spawn settles the surface, looks up the cell and passes each part to a hook or to the
 * manager's own code. Decals move between decals_, those on show, and spares_, inactive copies
 * under a root that outlives scene loads. Both lists hold references that go empty when an object
 * is destroyed, so DropDeadDecals runs before decals_ is counted or reused. Preload fills the
 * spares and sound sources ahead of the first hit.
 */
#include "framework/effects/SurfaceEffects.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/effects/SurfaceType.h"

#include <algorithm>
#include <cmath>

namespace framework {

namespace {
// Layer of decals, fixed: the game's clean-up of bullet holes finds them by it.
constexpr int kDecalLayer = 29;
// Impact sounds that can ring at once from the manager's own sources.
constexpr int kVoices = 8;

SurfaceEffects::Factory& CreationHook() {
    static SurfaceEffects::Factory hook;
    return hook;
}
SurfaceEffects::SoundPlayer& SoundHook() {
    static SurfaceEffects::SoundPlayer hook;
    return hook;
}

bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void SetLayerInTree(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (engine::Transform* child : go.transform().children()) SetLayerInTree(child->gameObject(), layer);
}
}  // namespace

SurfaceEffects::SurfaceEffects() : table_(SurfaceTable::Load(engine::Content::Path("config/surfaces.json"))) {
    decals_.reserve(static_cast<size_t>(table_.maxDecals));
}

SurfaceEffects::~SurfaceEffects() = default;


void SurfaceEffects::SetCreationHook(Factory factory) { CreationHook() = std::move(factory); }
void SurfaceEffects::SetSoundPlayer(SoundPlayer player) { SoundHook() = std::move(player); }

void SurfaceEffects::SpawnImpact(const engine::Vec3& point, const engine::Vec3& normal, engine::Collider* collider,
                                 ImpactEvent impactEvent, bool allowDecal, std::optional<Surface> surfaceOverride) {
    Get().Spawn(point, normal, collider, impactEvent, allowDecal, surfaceOverride);
}

void SurfaceEffects::SetTable(SurfaceTable table) {
    table_ = std::move(table);
    // A lower limit has to be met here, because PlaceDecal takes off just one old decal per hit.
    // Forgetting the missing names lets the new table's names be looked up afresh.
    TrimDecals(static_cast<size_t>(table_.maxDecals));
    missing_.clear();
}

Surface SurfaceEffects::SurfaceOf(const engine::Collider* collider) const {
    if (!collider) return table_.defaultSurface;
    if (auto marked = SurfaceType::Find(collider->gameObject())) return *marked;
    return table_.SurfaceOfLayer(collider->gameObject().layer());
}

engine::GameObject* SurfaceEffects::Template(const std::string& name) {
    // An empty name is a table cell without that part. A name that failed before is turned down
    // here, so repeated hits don't look it up again.
    if (name.empty() || missing_.contains(name)) return nullptr;
    engine::GameObject* root = engine::Templates::Get(name);  // warns once when missing
    if (!root) missing_.insert(name);
    return root;
}

void SurfaceEffects::Spawn(const engine::Vec3& point, const engine::Vec3& normal, engine::Collider* collider,
                           ImpactEvent impactEvent, bool allowDecal, std::optional<Surface> surfaceOverride) {
    if (!Finite(point) || !Finite(normal)) return;
    // An override outside the list, Surface::Count included, is treated as no override, so the
    // table is not asked for a surface that doesn't exist.
    const Surface surface = surfaceOverride && *surfaceOverride < Surface::Count ? *surfaceOverride : SurfaceOf(collider);
    const ImpactEffect& cell = table_.Find(impactEvent, surface);
    engine::Vec3 up = engine::SafeNormalize(normal);
    // A normal without a usable direction is replaced by straight up, because the rotations below
    // need a direction to face.
    if (up == engine::vec3::zero) up = engine::vec3::up;

    if (engine::GameObject* prefab = Template(cell.effect)) {
        const engine::Quat facing = engine::LookRotation(up);
        if (auto& hook = CreationHook()) {
            hook(prefab, point, facing);
        } else {
            engine::Instantiate(*prefab, point, facing);
        }
    }
    if (!cell.sound.empty()) {
        if (auto& hook = SoundHook()) {
            hook(cell.sound, point);
        } else {
            PlaySound(cell.sound, point);
        }
    }
    if (allowDecal && collider && !cell.decal.empty() && table_.maxDecals > 0)
        PlaceDecal(cell.decal, point, up, *collider);
}

void SurfaceEffects::Preload() {
    DropDeadDecals();
    // Every copy is made before any is put away, so that the renderer's list of decals grows
    // to a full set now rather than during the battle.
    std::vector<Decal> made;
    for (int e = 0; e < kImpactEventCount; ++e) {
        for (int s = 0; s < kSurfaceCount; ++s) {
            const ImpactEffect& cell = table_.Find(static_cast<ImpactEvent>(e), static_cast<Surface>(s));
            // Called for its side effect: the template is read, or its name noted as missing,
            // before a hit needs it.
            Template(cell.effect);
            if (cell.decal.empty() || table_.maxDecals <= 0) continue;
            engine::GameObject* prefab = Template(cell.decal);
            if (!prefab) continue;
            // A full set of each kind: the limit is reached before a copy would have to be made.
            int have = 0;
            // Copies on show, put away and made in this call all count, since several cells may
            // name the same template. With a limit of 20, 3 on show, 5 spare and none made yet, 12
            // copies are added; the next cell with that template adds none.
            for (const Decal& d : decals_) have += d.prefab.Get() == prefab ? 1 : 0;
            for (const Decal& d : spares_) have += d.prefab.Get() == prefab && d.object ? 1 : 0;
            for (const Decal& d : made) have += d.prefab.Get() == prefab ? 1 : 0;
            for (; have < table_.maxDecals; ++have) {
                engine::GameObject* copy = engine::Instantiate(*prefab);
                if (!copy) break;
                made.push_back(Decal{copy, prefab, {}, false});
            }
        }
    }
    // Room for every decal there is, so that putting one away never grows the list.
    spares_.reserve(spares_.size() + decals_.size() + made.size());
    for (const Decal& d : made) Park(d);
    MakeVoices();
}

engine::Transform& SurfaceEffects::SpareRoot() {
    // The reference is empty on first use and again if the root was destroyed, so a new root is
    // made in both cases. Living through scene loads keeps the spares usable.
    if (!spareRoot_) {
        engine::GameObject& root = engine::GameObject::Create("SurfaceDecals");
        engine::DontDestroyOnLoad(root);
        spareRoot_ = &root;
    }
    return spareRoot_->transform();
}

// Searches from the back and clears out entries whose object is gone on the way. A removed entry
// is overwritten by the last one, which this search has already passed over or is removing now, so
// none is skipped. The caller gets the copy still inactive and under the spare root.
engine::GameObject* SurfaceEffects::TakeSpare(const engine::GameObject& prefab) {
    size_t i = spares_.size();
    while (i > 0) {
        --i;
        if (spares_[i].prefab.Get() != &prefab && spares_[i].object) continue;
        engine::GameObject* go = spares_[i].object.Get();
        spares_[i] = spares_.back();
        spares_.pop_back();
        if (go && !go->IsDestroying()) return go;
    }
    return nullptr;
}

// Doesn't take the decal out of decals_; the caller does that. The new entry forgets the surface
// but keeps the template, by which TakeSpare finds it again.
void SurfaceEffects::Park(const Decal& decal) {
    engine::GameObject* go = decal.object.Get();
    if (!go || go->IsDestroying()) return;
    go->SetActive(false);
    go->transform().SetParent(&SpareRoot(), false);
    spares_.push_back(Decal{decal.object, decal.prefab, {}, false});
}

void SurfaceEffects::DropDeadDecals() {
    // A decal goes with the object it sits on: as its child, or by being put away here.
    size_t kept = 0;
    for (size_t i = 0; i < decals_.size(); ++i) {
        const Decal& d = decals_[i];
        if (!d.object || d.object->IsDestroying()) continue;
        if (d.pinned) {
            const engine::GameObject* target = d.pinnedTo.Get();
            if (!target || target->IsDestroying() || !target->activeInHierarchy()) {
                Park(d);
                continue;
            }
        }
        // Survivors slide down over the gaps, which keeps them oldest first. If entry 1 of 4 is
        // gone, entries 2 and 3 move to 1 and 2 and the list is cut to 3.
        if (kept != i) decals_[kept] = d;
        ++kept;
    }
    decals_.resize(kept);
}

void SurfaceEffects::TrimDecals(size_t keep) {
    DropDeadDecals();
    while (decals_.size() > keep) {
        // Decals over the limit are destroyed, not put away. The sweep above has removed the dead
        // entries, so the front one still has its object.
        engine::Destroy(decals_.front().object.Get());
        decals_.erase(decals_.begin());
    }
}

int SurfaceEffects::decalCount() {
    DropDeadDecals();
    return static_cast<int>(decals_.size());
}

int SurfaceEffects::spareDecalCount() {
    return static_cast<int>(std::count_if(spares_.begin(), spares_.end(), [](const Decal& d) {
        return d.object && !d.object->IsDestroying();
    }));
}

void SurfaceEffects::PlaceDecal(const std::string& templateName, const engine::Vec3& point, const engine::Vec3& normal,
                                engine::Collider& collider) {
    engine::GameObject& target = collider.gameObject();
    if (!target.activeInHierarchy() || target.IsDestroying()) return;
    engine::GameObject* prefab = Template(templateName);
    if (!prefab) return;
    DropDeadDecals();

    engine::GameObject* decal = nullptr;
    const size_t limit = static_cast<size_t>(table_.maxDecals);
    // Spawn comes here only with a limit above zero, so a full list has a front entry. With a
    // limit of 2 and decals of kinds A and B, a hit of kind A moves the old A, while a hit of kind
    // B puts A away and needs a spare or a new copy.
    if (decals_.size() >= limit) {
        // The oldest decal moves here; one of another kind is put away for a copy of this kind.
        const Decal oldest = decals_.front();
        decals_.erase(decals_.begin());
        if (oldest.prefab.Get() == prefab) {
            decal = oldest.object.Get();
        } else {
            Park(oldest);
        }
    }
    if (!decal) decal = TakeSpare(*prefab);
    if (!decal) decal = engine::Instantiate(*prefab);
    if (!decal) return;
    decal->transform().SetParent(nullptr, true);
    // The template's scale is put back while the decal has no parent, so nothing left over from
    // its last surface shows on the next.
    decal->transform().SetLocalScale(prefab->transform().localScale());
    SetLayerInTree(*decal, kDecalLayer);
    // The decal's +z points out of the surface; a random turn about it keeps rows of holes
    // from looking stamped.
    const engine::Quat facing = engine::LookRotation(normal) *
                                engine::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::vec3::forward);
    decal->transform().SetPosition(point + normal * table_.decalOffset);
    decal->transform().SetRotation(facing);
    // Static geometry never moves: the decal only needs to share its scene (and its end).
    const bool pinned = target.isStatic();
    if (pinned) {
        if (engine::Scene* scene = target.scene(); scene && decal->scene() != scene)
            engine::World::Current().scenes().MoveGameObjectToScene(*decal, *scene);
    } else {
        decal->transform().SetParent(&target.transform(), true);
    }
    decal->SetActive(true);
    decals_.push_back(Decal{decal, prefab, pinned ? &target : nullptr, pinned});
}

void SurfaceEffects::MakeVoices() {
    // If the root was destroyed, the old sources under it are no use, so the list starts again
    // from empty with the new root.
    if (!voiceRoot_) {
        engine::GameObject& root = engine::GameObject::Create("SurfaceEffectSounds");
        engine::DontDestroyOnLoad(root);
        voiceRoot_ = &root;
        voices_.clear();
        nextVoice_ = 0;
    }
    voices_.reserve(kVoices);
    while (voices_.size() < kVoices) {
        engine::GameObject& voice = engine::GameObject::Create("ImpactSound");
        voice.transform().SetParent(&voiceRoot_->transform(), false);
        auto& source = voice.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.spatialBlend = 1.0f;
        source.minDistance = 2.0f;
        source.maxDistance = 60.0f;
        voices_.emplace_back(&voice);
    }
}

void SurfaceEffects::PlaySound(const std::string& clipName, const engine::Vec3& position) {
    engine::AudioClipPtr clip = engine::AudioClips::Main().Get(clipName);
    if (!clip) {
        // The insert succeeds only the first time a name is added, which limits the warning to one
        // while the clip is still asked for on each hit.
        if (missing_.insert(clipName).second)
            engine::log::Warn("surface effects: no sound clip '{}'; that impact plays silently", clipName);
        return;
    }
    if (voices_.size() < kVoices || !voiceRoot_) MakeVoices();
    // The sources take turns: impacts one to eight use indices 0 to 7, and the ninth goes back to
    // index 0, even if that source is still sounding.
    engine::GameObject* voice = voices_[nextVoice_ % voices_.size()].Get();
    nextVoice_ = (nextVoice_ + 1) % kVoices;
    if (!voice) return;
    voice->transform().SetPosition(position);
    if (auto* source = voice->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

}  // namespace framework
