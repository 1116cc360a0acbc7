// Handles, messages by name, events, copies of templates and the fields tables.

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Checks object handles, calls by message name, events, cloning, loading from JSON, random numbers
// and Euler angles, with one sample component serving most of the object tests. Its Fields table
// pairs text keys with members, and its Messages table pairs names with methods. The handlers only
// store what they receive, so a starting value that is still in place shows that no call came
// through. Object tests use the fixture's world, the fields test makes its own, and the event,
// random and math tests run without one.
class Health final : public engine::Component {
    ORLO_COMPONENT(Health)
public:
    float hp = 100.0f;          ///< Hit points. [Limit: 0-1000]
    int armor = 0;
    std::string label = "none";
    engine::Ref<engine::GameObject> head;
    engine::Ref<Health> buddy;
    std::vector<engine::Vec3> waypoints;
    // Starts below the amounts the tests send, so -1 means that Damage was not called.
    float lastDamage = -1.0f;
    engine::Vec3 lastPush{0.0f};
    int pings = 0;

    void Damage(float amount) { lastDamage = amount; }
    void AddBodyForce(engine::Vec3 f) { lastPush = f; }
    void Ping() { ++pings; }

    // Only hp carries bounds, which is why loading 5000 is refused while armor is checked for its
    // type alone. Members left out, such as lastDamage and pings, are not known as keys.
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"hp", &Health::hp, engine::Min{0.0f}, engine::Max{1000.0f}},
        engine::Field{"armor", &Health::armor},
        engine::Field{"label", &Health::label},
        engine::Field{"head", &Health::head},
        engine::Field{"buddy", &Health::buddy},
        engine::Field{"waypoints", &Health::waypoints},
    };
    // The handler's parameter type decides what a message may carry: Damage takes a float, so the
    // int 20 is converted and a Vec3 is turned down.
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &Health::Damage},
        engine::Message{"AddBodyForce", &Health::AddBodyForce},
        engine::Message{"Ping", &Health::Ping},
    };
};
ORLO_DEFINE_COMPONENT(Health)

class ObjectTest : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(ObjectTest, HandleReadsNullOnceTheTargetIsDestroyedAndTheSlotReused) {
    auto* a = &engine::GameObject::Create("A");
    engine::Ref<engine::GameObject> ref(a);
    engine::DestroyImmediate(a);
    auto& b = engine::GameObject::Create("B");  // may take the freed slot
    EXPECT_FALSE(ref);
    // If "B" took the freed slot, a raw pointer to "A" would now point at "B". The handle must not
    // be fooled by the equal address.
    EXPECT_NE(ref.Get(), &b);
}

TEST_F(ObjectTest, ReissuedObjectInvalidatesOldHandlesButKeepsItsOwnReferences) {
    auto& go = engine::GameObject::Create("Enemy");
    auto& head = engine::GameObject::Create("Head");
    head.transform().SetParent(&go.transform());
    auto& h = go.AddComponent<Health>();
    h.head = &head;
    // Two references live inside the object, one to its child and one to the component itself.
    // They must survive the reissue, while the two handles held by the test must read null.
    h.buddy = &h;
    engine::Ref<engine::GameObject> stale(&go);
    engine::Ref<Health> staleHealth(&h);

    go.Reissue();  // what a pool does when it hands the object to a new owner
    EXPECT_FALSE(stale);
    EXPECT_FALSE(staleHealth);
    EXPECT_EQ(h.head.Get(), &head);
    EXPECT_EQ(h.buddy.Get(), &h);
}

TEST_F(ObjectTest, MessagesReachEveryHandlerEnabledOrNotAndNeedNoReceiver) {
    auto& go = engine::GameObject::Create("A");
    auto& a = go.AddComponent<Health>();
    auto& b = go.AddComponent<Health>();
    b.SetEnabled(false);
    go.SendMessage("Damage", 20);  // an int reaches a float handler
    EXPECT_EQ(a.lastDamage, 20.0f);
    EXPECT_EQ(b.lastDamage, 20.0f);
    go.SendMessage("AddBodyForce", engine::Vec3(1, 2, 3));
    EXPECT_EQ(a.lastPush, engine::Vec3(1, 2, 3));
    // Neither a name without a handler nor an object without components is an error; these two
    // calls pass simply by returning.
    go.SendMessage("NobodyListens", 5.0f);
    engine::GameObject::Create("Empty").SendMessage("Damage", 1.0f);
}

TEST_F(ObjectTest, MessageWithTheWrongKindOfArgumentIsIgnoredWithAWarning) {
    auto& go = engine::GameObject::Create("A");
    auto& h = go.AddComponent<Health>();
    // Capturing has to begin before the message is sent, or the warning would be missed.
    engine::log::Capture logs;
    go.SendMessage("Damage", engine::Vec3(1, 0, 0));
    EXPECT_EQ(h.lastDamage, -1.0f);
    EXPECT_TRUE(logs.Contains("wrong kind of argument"));
}

TEST(EventTest, ListenerRemovedDuringARaiseIsStillCalledOnceThenGone) {
    engine::Event<int> e;
    int first = 0, second = 0, added = 0;
    // Declared ahead of the first listener, which captures it by reference, and filled in later.
    // The first listener must be subscribed first so that it removes the second before the
    // second's turn.
    engine::Subscription s2;
    e.Subscribe([&](int) {
        ++first;
        e.Unsubscribe(s2);
        e.Subscribe([&](int) { ++added; });
    });
    s2 = e.Subscribe([&](int) { ++second; });
    e.Raise(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);  // the raise works on the listeners it started with
    EXPECT_EQ(added, 0);
    e.Raise(2);
    EXPECT_EQ(second, 1);
    // The first raise added one listener, which this raise calls. The one added during this raise
    // has to wait for the next, so the count is 1 and not 2.
    EXPECT_EQ(added, 1);
}

TEST_F(ObjectTest, InstantiateCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
    auto& original = engine::GameObject::Create("Soldier");
    auto& head = engine::GameObject::Create("Head");
    auto& outside = engine::GameObject::Create("Outside");
    head.transform().SetParent(&original.transform());
    // The offset is local to the parent, so a copy placed at (10, 0, 0) must have its head at (10,
    // 1.7, 0).
    head.transform().SetLocalPosition({0, 1.7f, 0});
    auto& h = original.AddComponent<Health>();
    h.hp = 42.0f;
    h.head = &head;
    h.buddy = &h;
    h.waypoints = {{1, 2, 3}};
    auto& h2 = head.AddComponent<Health>();
    // The one reference that leaves the copied tree. The other two point inside it and have to be
    // redirected to the copy's own objects.
    h2.head = &outside;

    const engine::Vec3 at(10, 0, 0);
    engine::GameObject* copy = engine::Instantiate(original, at, engine::QuatIdentity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Soldier(Clone)");
    auto* ch = copy->GetComponent<Health>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->hp, 42.0f);
    EXPECT_EQ(ch->waypoints.size(), 1u);
    ASSERT_NE(ch->head.Get(), nullptr);
    EXPECT_NE(ch->head.Get(), &head);
    EXPECT_TRUE(ch->head->transform().IsChildOf(copy->transform()));
    EXPECT_EQ(ch->buddy.Get(), ch);
    EXPECT_EQ(ch->head->GetComponent<Health>()->head.Get(), &outside);  // outside the tree: kept
    EXPECT_NEAR(ch->head->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(ch->head->transform().position().y, 1.7f, 1e-5f);
}

TEST(FieldsTest, LoadsValuesAndWarnsAboutUnknownKeysBadTypesAndRangesKeepingDefaults) {
    engine::World world;
    auto& go = engine::GameObject::Create("A");
    auto& h = go.AddComponent<Health>();
    engine::LoadContext ctx;
    ctx.file = "templates/Test.json";
    ctx.objectPath = "A";
    // Four faults give four warnings: hp above its maximum, armor as text, a waypoint with two
    // numbers, and the unknown key "colour". The keys "type" and "label" raise none.
    const auto j = nlohmann::json::parse(R"({"type":"Health","hp":5000,"armor":"lots","label":"ok",
                                              "waypoints":[[1,2,3],[4,5]],"colour":"red"})");
    engine::log::Capture logs;
    h.Type().load(h, j, ctx);
    EXPECT_EQ(h.hp, 100.0f);    // out of range: default kept
    EXPECT_EQ(h.armor, 0);      // wrong type: default kept
    EXPECT_EQ(h.label, "ok");
    EXPECT_EQ(h.waypoints.size(), 1u);  // the bad item is skipped
    EXPECT_EQ(ctx.warnings, 4);
    EXPECT_TRUE(logs.Contains("templates/Test.json"));
    EXPECT_TRUE(logs.Contains("colour"));
    EXPECT_TRUE(logs.Contains("out of range"));
}

TEST(RandomTest, RangesFollowTheirEndRules) {
    // A fixed seed makes the 2000 draws the same on each run, so the test cannot fail by chance
    // now and then.
    engine::Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        // The argument types pick the overload: ints leave out the upper end, while the float
        // version below may return it.
        const int v = engine::Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);  // the upper end is excluded
        sawLow |= v == 0;
        const float f = engine::Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_LE(glm::length(engine::Random::insideUnitSphere()), 1.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty interval gives back its bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    engine::Random::InitState(42);
    // Drawing an int and then a float checks that both kinds depend on the seed. The results are
    // compared exactly, as the same steps must give the same bits.
    const int a = engine::Random::Range(0, 1000000);
    const float b = engine::Random::value();
    engine::Random::InitState(42);
    EXPECT_EQ(engine::Random::Range(0, 1000000), a);
    EXPECT_EQ(engine::Random::value(), b);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const engine::Vec3 cases[] = {{0, 90, 0}, {30, 45, 10}, {350, 200, 5}, {0, 0, 0}};
    for (const auto& e : cases) {
        const engine::Quat q = engine::Euler(e);
        const engine::Quat back = engine::Euler(engine::EulerAngles(q));
        // Rotations are compared, not angles, because several angle triples can describe one
        // rotation. A dot product of 1 or -1 means the same rotation, since q and -q turn alike;
        // hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // +90 about y turns forward (+z) to the right (+x).
    const engine::Vec3 f = engine::Euler(0, 90, 0) * engine::vec3::forward;
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
}

}  // namespace
