/*
 * Checks how the registry creates, publishes and releases reference-counted objects. Class rows
 * given to RegisterClass let CreateObject build new objects, while RegisterObject publishes
 * existing ones that GetObject finds by name and QueryObject by interface id and version. The
 * small classes here report their own life: g_alive counts live Foo and Bar objects, and
 * g_destroyed keeps the tags of Foo objects in the order they die. The fixture demands that no
 * registry exists before a test, and that neither a registry nor a counted object is left after
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ekObjectImpl.h"
#include "base/ekRegistry.h"

namespace {

class IFoo : public IEngineObject {
public:
    virtual int Tag() = 0;
};

int g_alive = 0;
std::vector<int> g_destroyed;

// Each tag makes a separate class with the same interface name and version, so a test can tell
// which of several matching objects it was given.
template <int kTag>
class Foo final : public ekObjectImpl<Foo<kTag>, IFoo> {
public:
    static constexpr const char* kInterfaceName = "IFoo";
    static constexpr int kVersion = 1;
    Foo() { ++g_alive; }
    ~Foo() {
        --g_alive;
        g_destroyed.push_back(kTag);
    }
    int Tag() override { return kTag; }
};

// Derives from IFoo in C++ but answers to "IBar" version 2, so queries are seen to go by
// kInterfaceName and kVersion and not by the base class.
class Bar final : public ekObjectImpl<Bar, IFoo> {
public:
    static constexpr const char* kInterfaceName = "IBar";
    static constexpr int kVersion = 2;
    Bar() { ++g_alive; }
    ~Bar() { --g_alive; }
    int Tag() override { return 99; }
};

// Factories for the class rows. Each new object starts with one reference, and MakeNothing plays a
// factory that fails.
IEngineObject* MakeFoo1(int) { return new Foo<1>; }
IEngineObject* MakeFoo2(int) { return new Foo<2>; }
IEngineObject* MakeBar(int) { return new Bar; }
IEngineObject* MakeNothing(int) { return nullptr; }

// The cast is unchecked, so pass only objects of the classes above, which all derive from IFoo.
int TagOf(IEngineObject* object) { return static_cast<IFoo*>(object)->Tag(); }

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        g_alive = 0;
        g_destroyed.clear();
        ASSERT_EQ(nullptr, ekGetRegistry());
        ekCreateRegistry();
        reg = ekGetRegistry();
        ASSERT_NE(nullptr, reg);
    }
    // Some tests release the registry themselves, hence the check. Otherwise this release must be
    // the last one, so a registry reference that a test forgot makes it fail.
    void TearDown() override {
        if (ekGetRegistry()) {
            EXPECT_EQ(0, ekGetRegistry()->Release());
        }
        EXPECT_EQ(nullptr, ekGetRegistry());
        EXPECT_EQ(0, g_alive);
    }
    IICF* reg = nullptr;
};

}  // namespace

TEST_F(Registry, CreatedOnceAndClearedWhenReleased) {
    ekCreateRegistry();  // a second call keeps the first
    EXPECT_EQ(reg, ekGetRegistry());
    EXPECT_EQ(1, reg->GetRefCount());
    EXPECT_EQ(1, reg->GetVersion());
    EXPECT_EQ(0, reg->Release());
    EXPECT_EQ(nullptr, ekGetRegistry());
}

TEST_F(Registry, RegistryAnswersItsOwnInterface) {
    // A successful query adds a reference, which takes the count from 1 to 2 and has to be
    // released; the refused query for version 2 adds none.
    IEngineObject* self = reg->QueryInterface(reg->GetInterfaceID("IICF"), 1);
    ASSERT_EQ(reg, self);
    EXPECT_EQ(2, reg->GetRefCount());
    self->Release();
    EXPECT_EQ(nullptr, reg->QueryInterface(reg->GetInterfaceID("IICF"), 2));
    EXPECT_EQ(1, reg->GetRefCount());
}

TEST_F(Registry, InterfaceIdsAreTheNameHash) {
    const int id = reg->GetInterfaceID("IVideo");
    // Pins the exact hash, so a change to the hash function is noticed. The top bit is set, so the
    // id is negative as an int.
    EXPECT_EQ(static_cast<int>(0xCEFA9DDAu), id);
    EXPECT_EQ(id, reg->GetInterfaceID("IVideo"));
    EXPECT_EQ(id, ekInterfaceId("IVideo"));
    EXPECT_NE(id, reg->GetInterfaceID("ivideo"));  // case counts
    EXPECT_EQ(-1, reg->GetInterfaceID(nullptr));
}

TEST_F(Registry, CreateObjectAnswersOnlyTheExactVersion) {
    const PluginClassEntry rows[] = {{"foo", "d", MakeFoo1}, {"bar", "d", MakeBar}, {"none", "d", MakeNothing}};
    for (const auto& r : rows)
        reg->RegisterClass(&r);

    IEngineObject* foo = reg->CreateObject("foo", "IFoo", 1);
    ASSERT_NE(nullptr, foo);
    EXPECT_EQ(1, foo->GetRefCount());  // the creation reference is gone
    EXPECT_EQ(1, TagOf(foo));
    foo->Release();
    EXPECT_EQ(0, g_alive);

    // The rows miss in different ways: a version too high or too low, an interface the class does
    // not have, a class name in the wrong case, an unknown class, a factory that returns null, and
    // a null class name.
    struct Case {
        const char* cls;
        const char* iface;
        int version;
    } refused[] = {
        {"foo", "IFoo", 2}, {"foo", "IFoo", 0}, {"foo", "IBar", 1}, {"bar", "IBar", 1},
        {"Foo", "IFoo", 1}, {"nope", "IFoo", 1}, {"none", "IFoo", 1}, {nullptr, "IFoo", 1},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(nullptr, reg->CreateObject(c.cls, c.iface, c.version)) << (c.cls ? c.cls : "(null)") << " " << c.iface
                                                                         << " " << c.version;
        EXPECT_EQ(0, g_alive);  // a refused object does not outlive the call
    }
    IEngineObject* bar = reg->CreateObject("bar", "IBar", 2);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(2, bar->GetVersion());
    bar->Release();
}

// The unrelated row between the two "video" rows must survive the replacement, and a null row must
// do no harm.
TEST_F(Registry, LaterClassOfTheSameNameReplacesTheRow) {
    const PluginClassEntry first = {"video", "first", MakeFoo1};
    const PluginClassEntry other = {"other", "x", MakeFoo1};
    const PluginClassEntry second = {"video", "second", MakeFoo2};
    reg->RegisterClass(&first);
    reg->RegisterClass(&other);
    reg->RegisterClass(&second);
    reg->RegisterClass(nullptr);
    IEngineObject* object = reg->CreateObject("video", "IFoo", 1);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(2, TagOf(object));
    object->Release();
    object = reg->CreateObject("other", "IFoo", 1);
    ASSERT_NE(nullptr, object);
    object->Release();
}

TEST_F(Registry, FirstObjectPublishedUnderANameStays) {
    IEngineObject* a = new Foo<1>;
    IEngineObject* b = new Foo<2>;
    EXPECT_EQ(1, reg->RegisterObject(a, "IFoo"));
    // The second object under a taken name also gets 1 back, so the result does not tell whether
    // the object was published; the counts of 2 and 1 do.
    EXPECT_EQ(1, reg->RegisterObject(b, "IFoo"));
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_EQ(1, b->GetRefCount());  // not taken

    IEngineObject* got = reg->GetObject("IFoo");
    ASSERT_EQ(a, got);
    // GetObject hands out a new reference on top of the test's and the registry's.
    EXPECT_EQ(3, a->GetRefCount());
    got->Release();
    EXPECT_EQ(nullptr, reg->GetObject("IFOO"));
    EXPECT_EQ(nullptr, reg->GetObject("missing"));

    b->Release();
    // With the test's references gone b is destroyed, while a lives on with the registry's
    // reference until TearDown.
    a->Release();
    EXPECT_EQ(1, g_alive);  // the registry keeps a
}

TEST_F(Registry, QueryObjectGivesTheEarliestPublishedAnswer) {
    // bar is published first but has another interface, so the search must pass over it and stop
    // at foo1 before it reaches foo2.
    IEngineObject* bar = new Bar;
    IEngineObject* foo1 = new Foo<1>;
    IEngineObject* foo2 = new Foo<2>;
    reg->RegisterObject(bar, "bar");
    reg->RegisterObject(foo1, "one");
    reg->RegisterObject(foo2, "two");
    IEngineObject* got = reg->QueryObject(ekInterfaceId("IFoo"), 1);
    ASSERT_EQ(foo1, got);
    EXPECT_EQ(3, foo1->GetRefCount());  // mine, the list's, the answer's
    got->Release();
    EXPECT_EQ(nullptr, reg->QueryObject(ekInterfaceId("IFoo"), 2));
    EXPECT_EQ(nullptr, reg->QueryObject(ekInterfaceId("ISomething"), 1));
    // A count of 2 each, the test's and the list's, shows that the failed queries left no
    // reference behind on the objects they passed over.
    for (IEngineObject* o : {bar, foo1, foo2}) {
        EXPECT_EQ(2, o->GetRefCount());
        o->Release();
    }
}

TEST_F(Registry, ReleasingTheRegistryReleasesPublishedObjectsInOrder) {
    // Tag 2 is published before tag 1, so the expected {2, 1} follows the order of publishing and
    // not that of the tags or names.
    IEngineObject* two = new Foo<2>;
    reg->RegisterObject(two, "two");
    two->Release();  // the list holds the last reference
    IEngineObject* one = new Foo<1>;
    reg->RegisterObject(one, "one");
    one->Release();
    EXPECT_EQ(2, g_alive);
    EXPECT_EQ(0, reg->Release());
    EXPECT_EQ(nullptr, ekGetRegistry());
    EXPECT_EQ((std::vector<int>{2, 1}), g_destroyed);
}

namespace {
// A class whose interface id is not cached yet.
class Lonely final : public ekObjectImpl<Lonely, IFoo> {
public:
    static constexpr const char* kInterfaceName = "ILonely";
    static constexpr int kVersion = 1;
    int Tag() override { return 5; }
};
}  // namespace

// Uses no fixture because it must begin without a registry.
TEST(RegistryAbsent, ObjectsRefuseQueriesWithoutARegistry) {
    ASSERT_EQ(nullptr, ekGetRegistry());
    EXPECT_EQ(-1, ekInterfaceId("ILonely"));
    Lonely* object = new Lonely;
    // Without a registry the class's own id also comes out as -1, so a query for -1 would match if
    // the two were simply compared. It must be refused, and so must the real hash.
    EXPECT_EQ(nullptr, object->QueryInterface(-1, 1));
    EXPECT_EQ(nullptr, object->QueryInterface(ekHashName("ILonely"), 1));
    EXPECT_EQ(1, object->GetRefCount());

    // With a registry the same class answers (its id was not cached as -1).
    ekCreateRegistry();
    // Adds a reference when it succeeds, so the object needs two releases below.
    IEngineObject* got = object->QueryInterface(ekHashName("ILonely"), 1);
    EXPECT_EQ(object, got);
    if (got)
        got->Release();
    object->Release();
    ekGetRegistry()->Release();
}
