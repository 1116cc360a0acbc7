/*
 * Registers the fixture's two probe components in one source file, since several tests include the
 * header.
 */
#include "CombatFixture.h"

namespace combat_test {
ORLO_REGISTER_COMPONENT(DamageProbe)
ORLO_REGISTER_COMPONENT(IntHeadShotProbe)
}  // namespace combat_test
