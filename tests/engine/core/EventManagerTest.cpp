// The event manager: dispatch order, consumption, targets, the system
// events, subscriptions, posts from inside dispatch and from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ekLogicTask.h"
#include "tests/engine/EngineFakes.h"
#include "tests/support/ReportCapture.h"

namespace {

using ektest::Counted;

// Writes each call to a shared log, as "A:on6,1" for the first step and "A:sub6,1" for the
// subscriber step, and then runs the test's hook if one is set. Without hooks OnEvent returns 0,
// which consumes nothing, and OnSubscribedEvent returns 7, a value easy to recognize when
// SendEvent passes it back.
class Handler : public Counted<IEventHandle> {
public:
    Handler(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    int OnEvent(uint32_t c, uint32_t code, intptr_t, int) override {
        // Logged before the hook runs, so a call is recorded even if its hook changes the
        // subscriptions.
        log->push_back(name + ":on" + std::to_string(c) + "," + std::to_string(code));
        if (onEvent)
            return onEvent(c, code);
        return 0;
    }
    int OnSubscribedEvent(const ekEvent* e) override {
        log->push_back(name + ":sub" + std::to_string(e->eventClass) + "," + std::to_string(e->code));
        if (onSubscribed)
            return onSubscribed(*e);
        return 7;
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<int(uint32_t, uint32_t)> onEvent;
    std::function<int(const ekEvent&)> onSubscribed;
};

class EventManager : public ::testing::Test {
protected:
    void SetUp() override {
        events = new ekLogicTask;
        events->Init(&engine);
    }
    void TearDown() override {
        // Gives back the handlers' references while the handlers still exist; only then may the
        // manager's own last reference go.
        events->RemoveAllEvents();
        EXPECT_EQ(0, events->Release());
        EXPECT_EQ(1, engine.refs);  // the manager gave its reference back
    }
    // Outlive TearDown, which drops the subscriptions.
    Handler& Make(const char* name) {
        handlers.emplace_back(name, &log);
        return handlers.back();
    }
    ektest::FakeEngine engine;
    ekLogicTask* events = nullptr;
    std::vector<std::string> log;
    // A list does not move its elements when it grows, so the references returned by Make and the
    // pointers held by the manager stay valid.
    std::list<Handler> handlers;
};

TEST_F(EventManager, EveryHandlerSeesAnEventBeforeItsSubscriber) {
    Handler& a = Make("A");
    Handler& b = Make("B");
    ASSERT_EQ(1, events->AddEvent(6, 1, &a));
    // B subscribes to another code and still sees code 1 in the first step: one subscription is
    // enough to be offered every event.
    ASSERT_EQ(1, events->AddEvent(6, 2, &b));
    EXPECT_EQ(events, a.m_pLogicTask);

    events->PostEvent(6, 1, 0, 0, nullptr);
    events->Update(0);
    EXPECT_EQ((std::vector<std::string>{"A:on6,1", "B:on6,1", "A:sub6,1"}), log);

    // A target limits the first step to itself, not the subscriber step.
    log.clear();
    events->PostEvent(6, 1, 0, 0, &b);
    events->Update(0);
    EXPECT_EQ((std::vector<std::string>{"B:on6,1", "A:sub6,1"}), log);

    // Consumed in the first step: nothing further, the rest do not see it.
    log.clear();
    a.onEvent = [](uint32_t, uint32_t) { return 1; };
    // B is the subscriber of code 2, yet it gets neither step because A, first in the list,
    // consumes the event.
    events->PostEvent(6, 2, 0, 0, nullptr);
    events->Update(0);
    EXPECT_EQ((std::vector<std::string>{"A:on6,2"}), log);
}

TEST_F(EventManager, QuitIsSetUnlessConsumed) {
    Handler& a = Make("A");
    events->AddEvent(6, 1, &a);
    a.onEvent = [](uint32_t c, uint32_t code) { return c == 3 && code == 1 ? 1 : 0; };
    // Nobody subscribes to class 3, but A is in the list through its other subscription and can
    // stop the quit in the first step.
    events->PostEvent(3, 1, 0, 0, nullptr);
    events->Update(0);
    EXPECT_EQ(0, events->IsQuit());
    a.onEvent = nullptr;
    events->PostEvent(3, 1, 0, 0, nullptr);
    events->Update(0);
    EXPECT_EQ(1, events->IsQuit());
}

TEST_F(EventManager, PostsDuringDispatchRunInTheSameUpdateAfterTheBatch) {
    Handler& a = Make("A");
    events->AddEventRange(6, 1, 9, &a);
    // Codes 1 and 9 form the first batch. Code 1 posts 2 and 3, which run after 9. Each code 3
    // then posts another until the fifth raises chain to 5, so the log ends with five of them.
    int chain = 0;
    a.onSubscribed = [&](const ekEvent& e) {
        if (e.code == 1) {
            events->PostEvent(6, 2, 0, 0, nullptr);
            events->PostEvent(6, 3, 0, 0, nullptr);
        }
        // Pass after pass until one posts nothing.
        if (e.code == 3 && ++chain < 5)
            events->PostEvent(6, 3, 0, 0, nullptr);
        return 0;
    };
    events->PostEvent(6, 1, 0, 0, nullptr);
    events->PostEvent(6, 9, 0, 0, nullptr);
    events->Update(0);
    std::vector<std::string> subs;
    for (const std::string& line : log)
        if (line.find(":sub") != std::string::npos)
            subs.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"A:sub6,1", "A:sub6,9", "A:sub6,2", "A:sub6,3", "A:sub6,3", "A:sub6,3",
                                        "A:sub6,3", "A:sub6,3"}),
              subs);
    log.clear();
    // Nothing may be left in the queue for a later Update.
    events->Update(0);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManager, SubscriptionsHoldReferencesAndOnePairHasOneHandler) {
    Handler& a = Make("A");
    Handler& b = Make("B");
    EXPECT_EQ(1, events->AddEventRange(6, 10, 19, &a));
    // One reference of its own and one for each of the ten codes 10 to 19.
    EXPECT_EQ(11, a.refs);
    // An empty range counts as success but takes no reference, whereas a null handler is an error.
    EXPECT_EQ(1, events->AddEventRange(6, 5, 4, &a));  // first > last: nothing
    EXPECT_EQ(0, events->AddEventRange(6, 1, 2, nullptr));
    EXPECT_EQ(11, a.refs);
    EXPECT_EQ(0, events->AddEvent(6, 12, &b));  // the first subscriber keeps it
    EXPECT_EQ(0, events->AddEvent(6, 1, nullptr));

    // Listed once: one OnEvent per event.
    events->PostEvent(6, 12, 0, 0, nullptr);
    events->Update(0);
    // B is absent as well: its refused subscription did not put it into the list.
    EXPECT_EQ((std::vector<std::string>{"A:on6,12", "A:sub6,12"}), log);

    // A handler that is not the subscriber removes nothing; a null handler matches whoever is
    // subscribed.
    EXPECT_EQ(0, events->RemoveEvent(6, 12, &b));
    EXPECT_EQ(0, events->RemoveEvent(6, 99, nullptr));
    EXPECT_EQ(1, events->RemoveEvent(6, 12, nullptr));
    EXPECT_EQ(10, a.refs);
    // Code 12 is already gone, and the range still succeeds: it gives back the nine remaining
    // references, 10 - 9 = 1.
    EXPECT_EQ(1, events->RemoveEventRange(6, 10, 19, &a));
    EXPECT_EQ(1, a.refs);

    // Gone from the list: it no longer sees events at all.
    log.clear();
    events->AddEvent(6, 1, &b);
    events->PostEvent(6, 1, 0, 0, nullptr);
    events->Update(0);
    EXPECT_EQ((std::vector<std::string>{"B:on6,1", "B:sub6,1"}), log);
}

TEST_F(EventManager, UnsubscribingDuringDispatchIsSafe) {
    // Handlers freed at their last release, so a stale pointer would show.
    struct Owned final : Handler {
        using Handler::Handler;
        int Release() override {
            if (--refs == 0) {
                delete this;
                // refs may not be read after the delete, so the 0 is returned as a constant.
                return 0;
            }
            return refs;
        }
    };
    auto* a = new Owned("A", &log);
    auto* b = new Owned("B", &log);
    auto* c = new Owned("C", &log);
    events->AddEvent(6, 1, a);
    events->AddEvent(6, 2, b);
    events->AddEvent(6, 3, c);
    // A keeps its creation reference until the end of the test; B and C live only through their
    // subscriptions.
    b->Release();
    c->Release();  // the subscriptions hold them now
    // A drops B and C from inside its OnEvent; C drops itself when it is
    // the subscriber.
    a->onEvent = [&](uint32_t, uint32_t code) {
        // Removes only B's subscription, and with it B's last reference, while the manager is
        // walking the handlers. The walk has to go on from A to C without touching B.
        if (code == 1)
            events->RemoveEvent(6, 2, nullptr);
        return 0;
    };
    c->onSubscribed = [&](const ekEvent&) {
        // C gives up its only subscription while its own hook is running, so the manager has to
        // keep C alive until this call returns.
        events->RemoveEvent(6, 3, nullptr);
        return 0;
    };
    events->PostEvent(6, 1, 0, 0, nullptr);
    events->PostEvent(6, 3, 0, 0, nullptr);
    events->Update(0);
    // B never appears, and C still gets its subscriber call for code 3 before it is gone.
    EXPECT_EQ((std::vector<std::string>{"A:on6,1", "C:on6,1", "A:sub6,1", "A:on6,3", "C:on6,3", "C:sub6,3"}), log);

    log.clear();
    events->PostEvent(6, 3, 0, 0, nullptr);
    events->Update(0);
    EXPECT_EQ((std::vector<std::string>{"A:on6,3"}), log);
    a->Release();
}

TEST_F(EventManager, SendEventAnswersAtOnce) {
    Handler& a = Make("A");
    events->AddEvent(6, 1, &a);
    // The 7 is the subscriber's own answer, handed back without an Update.
    EXPECT_EQ(7, events->SendEvent(6, 1, 0, 0, nullptr));
    EXPECT_EQ(0, events->SendEvent(6, 2, 0, 0, nullptr));  // nobody subscribed
    a.onEvent = [](uint32_t, uint32_t) { return 1; };
    // The first step consumed the event, so the subscriber was not asked and there is no answer to
    // return.
    EXPECT_EQ(0, events->SendEvent(6, 1, 0, 0, nullptr));
}

TEST_F(EventManager, FullScreenToggleWithoutMatchingWindowsIsReported) {
    ektest::ReportCapture report;
    ektest::FakeVideo video;
    engine.video = &video;
    // No input object: the toggle cannot compare windows and fails.
    events->SendEvent(3, 2, 0, 0, nullptr);
    EXPECT_EQ(1, video.windowed);
    EXPECT_TRUE(report.has("ekTaskMgr::Update(): Switch Screen mode failed! video window must be top window!"));
    // Posted, it needs the input object and does nothing without one.
    report.clear();
    events->PostEvent(3, 2, 0, 0, nullptr);
    events->Update(0);
    EXPECT_TRUE(report.lines().empty());
    // video is a local object and the engine lives until after TearDown, so the pointer must not
    // stay behind.
    engine.video = nullptr;
}

TEST_F(EventManager, RemoveAllEventsDropsPendingEventsAndReferences) {
    Handler& a = Make("A");
    events->AddEventRange(6, 1, 3, &a);
    events->PostEvent(6, 1, 0, 0, nullptr);
    events->RemoveAllEvents();
    EXPECT_EQ(1, a.refs);
    // Subscribed again so that an event left in the queue would reach A and show up in the log.
    events->AddEvent(6, 1, &a);
    events->Update(0);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManager, PostsFromAnotherThreadAllArrive) {
    Handler& a = Make("A");
    std::atomic<int> seen{0};
    events->AddEvent(6, 1, &a);
    a.onSubscribed = [&](const ekEvent&) {
        ++seen;
        return 0;
    };
    // The handler logs two lines for each of the 2000 events; they go to this throwaway list.
    a.log = new std::vector<std::string>;  // keep the shared log out of it
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i)
            events->PostEvent(6, 1, i, 0, nullptr);
        done = true;
    });
    // Dispatch stays on this thread while the worker posts, so posting and taking events overlap.
    while (!done)
        events->Update(0);
    worker.join();
    // The worker may post after the last pass of the loop has taken its events; once it has been
    // joined, this Update picks up the rest.
    events->Update(0);
    EXPECT_EQ(2000, seen.load());
    delete a.log;
    // Points the handler back at a live log before TearDown runs.
    a.log = &log;
}

}  // namespace
