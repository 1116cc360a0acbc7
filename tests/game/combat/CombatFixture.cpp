/*
 * Holds the single out-of-line definition of each probe component.
 */
#include "CombatFixture.h"

namespace combat_test {
ORLO_DEFINE_COMPONENT(DamageProbe)
ORLO_DEFINE_COMPONENT(IntHeadShotProbe)
}  // namespace combat_test
