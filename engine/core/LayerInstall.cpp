/*
 * Keeps a stack of undo actions for one layer, which the destructor pops and runs.
 */
#include "engine/core/LayerInstall.h"

#include "engine/core/ComponentType.h"

namespace engine {

LayerInstall::LayerInstall(std::string layer, std::filesystem::path content)
    : layer_(std::move(layer)), content_(std::move(content)) {}

LayerInstall::~LayerInstall() {
    while (!undo_.empty()) {
        std::function<void()> undo = std::move(undo_.back());
        undo_.pop_back();
        // Calling an empty std::function would throw, here out of a destructor.
        if (undo) undo();
    }
}

void LayerInstall::OnUninstall(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

void LayerInstall::AddComponentType(const ComponentType& type) {
    if (!ComponentType::Register(type)) return;  // the registry said why
    ++componentCount_;
    // Captures by reference, so `type` must outlive this record.
    undo_.push_back([&type] { ComponentType::Unregister(type); });
}

}  // namespace engine
