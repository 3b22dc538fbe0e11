#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/data/ChangeListeners.h"

namespace {

using Registry = ListenerRegistry<IChangeListener>;

// Notes its number when called, then does once what the case asks of it.
struct Listener final : IChangeListener {
    Listener(int number, std::vector<int>* calls, int* deaths) : number(number), calls(calls), deaths(deaths) {}
    ~Listener() override {
        if (deaths)
            ++*deaths;
    }
    void OnChanged() override {
        calls->push_back(number);
        if (auto once = std::move(action)) {
            action = nullptr;
            once(*this);
        }
        calls->push_back(number);  // still alive after the action
    }
    void OnChanged2() override {}

    int number;
    std::vector<int>* calls;
    int* deaths;
    std::function<void(Listener&)> action;
};

void NotifyAll(Registry& registry) {
    registry.Notify([](IChangeListener* l) { l->OnChanged(); });
}

// Three listeners registered by address order (so the registry calls them
// 0, 1, 2) and a fourth kept aside; one of them changes the registry while
// it is being called.
TEST(ListenerRegistry, NotifyIsSafeWhileAListenerChangesTheRegistry) {
    struct Case {
        const char* what;
        int actor;
        void (*change)(Registry&, Listener*);  // the four listeners
        std::vector<int> firstCalls;           // each number twice: before and after its action
        std::vector<int> secondCalls;          // the next Notify
    };
    const Case cases[] = {
        {"removes itself", 1, [](Registry& r, Listener* l) { r.Unregister(&l[1]); }, {0, 0, 1, 1, 2, 2},
         {0, 0, 2, 2}},
        {"removes a later one", 0, [](Registry& r, Listener* l) { r.Unregister(&l[2]); }, {0, 0, 1, 1},
         {0, 0, 1, 1}},
        {"removes an earlier one", 2, [](Registry& r, Listener* l) { r.Unregister(&l[0]); },
         {0, 0, 1, 1, 2, 2}, {1, 1, 2, 2}},
        {"registers one", 0, [](Registry& r, Listener* l) { r.Register(&l[3], 0); }, {0, 0, 1, 1, 2, 2},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        {"clears them all", 1, [](Registry& r, Listener*) { r.Clear(); }, {0, 0, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> calls;
        Listener listeners[4] = {{0, &calls, nullptr}, {1, &calls, nullptr}, {2, &calls, nullptr},
                                 {3, &calls, nullptr}};
        Registry registry;
        for (int i = 0; i < 3; ++i)
            registry.Register(&listeners[i], 0);
        listeners[c.actor].action = [&](Listener&) { c.change(registry, listeners); };
        NotifyAll(registry);
        EXPECT_EQ(c.firstCalls, calls);
        calls.clear();
        NotifyAll(registry);
        EXPECT_EQ(c.secondCalls, calls);
    }
}

TEST(ListenerRegistry, OwnedListenersRemovedDuringNotifyAreDeletedWhenItEnds) {
    std::vector<int> calls;
    int deaths = 0;
    Registry registry;
    Listener* both[2] = {new Listener(1, &calls, &deaths), new Listener(2, &calls, &deaths)};
    // Whichever comes first removes itself and the other, and runs a
    // nested round, which calls neither.
    for (Listener* l : both) {
        registry.Register(l, 1);
        l->action = [&](Listener&) {
            registry.Unregister(both[0]);
            registry.Unregister(both[1]);
            EXPECT_EQ(0, deaths) << "nothing is deleted while the registry calls";
            NotifyAll(registry);
        };
    }
    NotifyAll(registry);
    EXPECT_EQ(2, deaths);
    EXPECT_EQ(0u, registry.Size());
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(calls[0], calls[1]);
}

}  // namespace
