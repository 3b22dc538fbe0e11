// The task manager's main loop over the real device plug-ins, a window
// without a display, a scripted message queue and a clock that moves only
// when the loop sleeps (or a task says so).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ekAppActive.h"
#include "engine/core/ekFrameTask.h"
#include "engine/core/ekTaskMgr.h"
#include "tests/support/window/FakeWindow.h"
#include "tests/engine/EngineFakes.h"
#include "tests/engine/EngineHost.h"
#include "tests/support/ReportCapture.h"

namespace {

struct Turn {
    int time;
    int delta;
};

// Notes the time and delta of its turns. The turn is recorded before body runs, so body gets 1 in
// the first turn and may post events or move the clock from inside the loop.
class RecordingTask final : public ektest::Counted<ITask> {
public:
    void RunTask(int time, int delta) override {
        turns.push_back({time, delta});
        if (body)
            body(static_cast<int>(turns.size()));
    }
    std::vector<Turn> turns;
    std::function<void(int)> body;  // with the turn number, from 1
};

class PaintSink final : public ektest::Counted<IVideoTask> {
public:
    void Render(ekPixelBuffer* surface, int, int) override {
        ++frames;
        // One pixel, at x 2 and y 1, carries the frame number: after three frames it holds 0xF803.
        surface->rows[1][2] = static_cast<uint16_t>(0xF800 + frames);
    }
    int frames = 0;
};

// Builds a started manager for each test and takes it down afterwards. Time is scripted: the sleep
// hook records the wanted milliseconds and moves the manual clock by as much, so the loop runs
// without waiting and its pacing can be read from sleeps.
class TaskLoop : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
        previous = cwd;
        dir.write("config.ini", ektest::DeviceConfig(64, 48));
        mgr = new ekTaskMgr;
        mgr->SetMessageQueue(&queue);
        mgr->SetModuleFolder(dir.path().c_str());
        mgr->SetSleep([this](uint32_t ms) {
            sleeps.push_back(ms);
            time.Advance(ms);
        });
        ASSERT_EQ(1, mgr->Init("-test", 1, 1, 0));
        ASSERT_EQ(1, mgr->SetWindow(&window, &window, 1));
        logic = mgr->GetLogicTask();
        logic->Release();  // the manager keeps it; borrowed from here on
    }
    void TearDown() override {
        // The active flag is not part of the manager, so a test that cleared it must not pass that
        // on to the next.
        ekSetAppActive(1);
        // Null when a test has already run Exit and Release itself.
        if (mgr) {
            EXPECT_EQ(0, mgr->Exit());
            EXPECT_EQ(0, mgr->Release());
        }
        registry.Drop();
        EXPECT_EQ(0, chdir(previous.c_str()));
    }
    // Adds a task that ends the loop after n turns.
    RecordingTask& QuitAfter(int n) {
        // The quit event stops the loop before the tasks of turn n + 1, so the recorder sees
        // exactly n turns. A test may wrap body again, as long as it copies the old one and calls
        // it.
        task.body = [this, n](int turn) {
            if (turn == n)
                logic->PostEvent(3, 1, 0, 0, nullptr);
        };
        mgr->AddTask("recorder", &task);
        return task;
    }

    std::string previous;
    ektest::TempDir dir;
    ektest::RecordingRegistry registry;
    ektest::ManualTime time;
    ektest::ReportCapture report;
    platform::FakeMessageQueue queue;
    platform::FakeWindow window{64, 48};
    ekTaskMgr* mgr = nullptr;
    ILogicTask* logic = nullptr;
    // Members, so they outlive the Exit in TearDown.
    RecordingTask task;
    RecordingTask second;
    PaintSink sink;
    std::vector<uint32_t> sleeps;
};

TEST_F(TaskLoop, InitPublishesTheTaskManagerAfterTheDevices) {
    const std::vector<std::string> expected = {"IDebugReport", "IClockTimer", "ISysConfig", "IVideo",
                                               "IAudio",       "IInput",      "ITaskMgr"};
    EXPECT_EQ(expected, registry.published);
    EXPECT_STREQ("-test", mgr->GetCommandLine());
    // The frame task, by any case; sinks by exact name.
    ITask* frame = mgr->FindTask("DEFAULT");
    ASSERT_NE(nullptr, frame);
    frame->Release();
    EXPECT_EQ(0, mgr->AddTask("", &task));
    EXPECT_EQ(0, mgr->AddTask("x", nullptr));
    EXPECT_EQ(0, mgr->RemoveTask("nothing"));
}

TEST_F(TaskLoop, TasksRunInOrderWithThePreviousTick) {
    std::vector<std::string> order;
    QuitAfter(4);
    // A copy is taken first because the wrapper assigned next replaces task.body; calling the
    // member from within it would recurse.
    auto first = task.body;
    task.body = [&](int n) {
        order.push_back("first");
        first(n);
    };
    second.body = [&](int) { order.push_back("second"); };
    mgr->AddTask("second", &second);
    mgr->Run();

    EXPECT_TRUE(report.has("Quit engine by required!"));
    // The quit posted in turn 4 ends turn 5 before its tasks.
    ASSERT_EQ(4u, task.turns.size());
    EXPECT_EQ((std::vector<std::string>{"first", "second", "first", "second", "first", "second", "first", "second"}),
              order);
    // Turn n sees the tick that ended turn n - 1; each delta covers the
    // whole previous turn, its sleep included.
    EXPECT_EQ(1000, task.turns[0].time);
    EXPECT_EQ(0, task.turns[0].delta);
    EXPECT_EQ(1000, task.turns[1].time);
    EXPECT_EQ(0, task.turns[1].delta);
    // The first sleep of 16 ms moved the clock from 1000 to 1016, but turn 2 was still given 1000,
    // so that sleep shows up only here. The next one, 17 ms, reaches turn 4 in the same way as
    // 1016 + 17 = 1033.
    EXPECT_EQ(1016, task.turns[2].time);
    EXPECT_EQ(16, task.turns[2].delta);
    EXPECT_EQ(1033, task.turns[3].time);
    EXPECT_EQ(17, task.turns[3].delta);
}

TEST_F(TaskLoop, PacingCarriesTheFractionAndSkipsLongTurns) {
    QuitAfter(300);
    auto quit = task.body;
    task.body = [&](int n) {
        // Turn 10 loses 5 ms of its rest, so 16 or 17 becomes 11 or 12. Turn 20 takes 40 ms, more
        // than the period, and adds no entry to sleeps: 300 turns leave 299.
        if (n == 10)
            time.Advance(5);  // a busy turn sleeps that much less
        if (n == 20)
            time.Advance(40);  // a turn longer than the period: no sleep
        quit(n);
    };
    mgr->Run();
    // Turn 20 does not sleep; turn 10 sleeps 5 ms less.
    ASSERT_EQ(299u, sleeps.size());
    EXPECT_EQ(16u, sleeps[0]);
    EXPECT_EQ(17u, sleeps[1]);
    EXPECT_TRUE(sleeps[9] == 11u || sleeps[9] == 12u) << sleeps[9];
    // The shortened sleep at index 9 is left out, which leaves 298 to average. A loop that dropped
    // the fraction would sleep 16 each time and miss the mean by 0.67, far outside the 0.02
    // allowed.
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < sleeps.size(); ++i) {
        if (i == 9)
            continue;
        EXPECT_TRUE(sleeps[i] == 16u || sleeps[i] == 17u) << i << ": " << sleeps[i];
        sum += sleeps[i];
        ++count;
    }
    // Whole-millisecond sleeps that average the 1000/60 ms period.
    EXPECT_NEAR(1000.0 / 60.0, sum / count, 0.02);
}

TEST_F(TaskLoop, InactiveTurnsSleepTwentyMoreAndStillRender) {
    ekSetAppActive(0);
    QuitAfter(3);
    ITask* frame = mgr->FindTask("default");
    static_cast<IFrameTask*>(frame)->AddSink(&sink, "scene");
    frame->Release();
    mgr->Run();
    EXPECT_EQ(3, sink.frames);
    // Each turn: 20 first, then the frame rest (the 20 ms count as work).
    ASSERT_GE(sleeps.size(), 4u);
    // 20 ms is more than the period of about 16.7, so no rest comes between these entries and the
    // three stand side by side.
    EXPECT_EQ(20u, sleeps[0]);
    EXPECT_EQ(20u, sleeps[1]);
    EXPECT_EQ(20u, sleeps[2]);
}

TEST_F(TaskLoop, QuitMessageEndsBeforeTheFirstTurn) {
    platform::Message quit;
    quit.type = platform::MessageType::kQuit;
    queue.Post(quit);
    // This recorder has no body and posts no quit, so it is the message in the queue that has to
    // end the loop.
    mgr->AddTask("recorder", &task);
    mgr->Run();
    EXPECT_TRUE(task.turns.empty());
    EXPECT_TRUE(report.has("Information: Quit engine by Windows message!"));
}

TEST_F(TaskLoop, FrameTaskDrawsEverySinkAndPresents) {
    QuitAfter(3);
    ITask* frame = mgr->FindTask("default");
    auto* frameTask = static_cast<IFrameTask*>(frame);
    frameTask->SetClearColor(0x001F);
    frameTask->AddSink(&sink, "scene");
    IVideoTask* found = frameTask->FindSink("scene");
    EXPECT_EQ(&sink, found);
    found->Release();
    EXPECT_EQ(nullptr, frameTask->FindSink("Scene"));
    frame->Release();
    mgr->Run();

    EXPECT_EQ(3, sink.frames);
    ASSERT_FALSE(window.screen.shown.empty());
    // The screen is kept as bytes, pitch of them to a row and 2 to a pixel; pixel(2, 1) therefore
    // reads at pitch + 4. memcpy avoids reading a uint16_t through a misaligned or wrongly typed
    // pointer.
    auto pixel = [&](int x, int y) {
        uint16_t p;
        std::memcpy(&p, &window.screen.shown[y * window.screen.pitch + x * 2], 2);
        return p;
    };
    EXPECT_EQ(0xF803, pixel(2, 1));
    EXPECT_EQ(0x001F, pixel(0, 0));
    EXPECT_EQ(0x001F, pixel(63, 47));
}

TEST_F(TaskLoop, KeysBecomeEventsAndFullScreenToggles) {
    class KeyHandler final : public ektest::Counted<IEventHandle> {
    public:
        int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
        int OnSubscribedEvent(const ekEvent* e) override {
            seen.push_back(*e);
            return 0;
        }
        std::vector<ekEvent> seen;
    } handler;
    logic->AddEvent(1, 0xFF51001F, &handler);
    window.input.Press(0x2A);  // left Shift
    window.input.Press(0x1F);
    QuitAfter(2);
    auto quit = task.body;
    task.body = [&](int n) {
        // Posted in turn 1 to switch to full screen; the quit waits until turn 2, so the loop
        // passes a turn boundary at which it can handle the switch.
        if (n == 1)
            logic->PostEvent(3, 2, 0, 0, nullptr);
        quit(n);
    };
    mgr->Run();
    ASSERT_EQ(1u, handler.seen.size());
    EXPECT_EQ(0xFF51001Fu, handler.seen[0].code);
    EXPECT_EQ(0x100, handler.seen[0].flags);
    IVideo* video = mgr->GetEngine()->GetVideo();
    EXPECT_EQ(0, video->IsWindowed());
    // The handler lives in this function, while Exit runs later in TearDown, so the subscription
    // has to be dropped here.
    logic->RemoveAllEvents();
}

TEST_F(TaskLoop, ExitReleasesHandlersThenTasksThenTheRegistry) {
    std::vector<std::string> order;
    class Quiet final : public ektest::Counted<IEventHandle> {
    public:
        int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
        int OnSubscribedEvent(const ekEvent*) override { return 0; }
    } handler;
    logic->AddEvent(6, 1, &handler);
    handler.onRelease = [&] { order.push_back("handler"); };
    mgr->AddTask("recorder", &task);
    task.onRelease = [&] { order.push_back("task"); };
    // Exit is called here and not left to TearDown, because the callbacks write to the local
    // order.
    EXPECT_EQ(0, mgr->Exit());
    EXPECT_EQ((std::vector<std::string>{"handler", "task"}), order);
    EXPECT_TRUE(registry.released);
    EXPECT_EQ(nullptr, ekGetRegistry());
    EXPECT_EQ(0, mgr->Release());
    // Tells TearDown that nothing is left to exit.
    mgr = nullptr;
}

// The frame task alone, over a video fake.
class FrameTask : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new ekFrameTask;
        frame->SetVideo(&video);
    }
    void TearDown() override {
        // Release destroys the frame task, which must then have returned the reference to the
        // video that it took in SetVideo.
        EXPECT_EQ(0, frame->Release());
        EXPECT_EQ(1, video.refs);
    }
    ektest::FakeVideo video;
    ekFrameTask* frame = nullptr;
};

// Logs its name before it runs body, so a drawing that throws still leaves its mark. The sinks
// share the video's log, which puts drawing and video calls into one sequence.
class ScriptedSink final : public ektest::Counted<IVideoTask> {
public:
    ScriptedSink(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void Render(ekPixelBuffer*, int, int) override {
        log->push_back(name);
        if (body)
            body();
    }
    bool TakeClear(int colour) override {
        asked.push_back(colour);
        return takesClear;
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> body;
    bool takesClear = false;
    std::vector<int> asked;  // the colours TakeClear was asked with
};

// Only the first sink is asked to take the clear over; one that takes it
// draws on the surface as it is, unless its drawing fails.
TEST_F(FrameTask, TheFirstSinkMayTakeTheClearOver) {
    ScriptedSink a("a", &video.log), b("b", &video.log);
    frame->AddSink(&a, "a");
    frame->AddSink(&b, "b");
    frame->SetClearColor(9);
    // b would take the clear if asked; its empty asked list at the end proves that it is not.
    b.takesClear = true;
    using Log = std::vector<std::string>;
    // In the last case the body throws while the log has fewer than 4 entries. The first pass logs
    // lock and a, which is 2, and throws; the frame is then cleared after all and drawn again from
    // the first sink, where a is entry 4 and goes through.
    struct Case {
        const char* what;
        bool takes;
        std::function<void()> body;
        Log expected;
    } cases[] = {
        {"declined", false, nullptr, {"clear", "lock", "a", "b", "present"}},
        {"taken", true, nullptr, {"lock", "a", "b", "present"}},
        {"taken, then the drawing throws",
         true,
         [&] { if (video.log.size() < 4) throw std::runtime_error("draw"); },
         {"lock", "a", "clear", "a", "b", "present"}},
    };
    for (const Case& c : cases) {
        a.takesClear = c.takes;
        a.body = c.body;
        video.log.clear();
        frame->RenderFrame(0, 0);
        EXPECT_EQ(c.expected, video.log) << c.what;
    }
    // One question for each frame: the recovery pass in the third case does not ask again.
    EXPECT_EQ((std::vector<int>{9, 9, 9}), a.asked);
    EXPECT_TRUE(b.asked.empty());
    // The sinks are locals, so they must leave the list before they go out of scope; TearDown
    // releases the frame task only afterwards.
    frame->RemoveSink("a");
    frame->RemoveSink("b");
}

TEST_F(FrameTask, ASinkThatChangesTheListEndsThePass) {
    ScriptedSink a("a", &video.log), b("b", &video.log);
    frame->AddSink(&a, "a");
    frame->AddSink(&b, "b");
    EXPECT_EQ(1, frame->AddSink(nullptr, "none"));
    // Removing a name that is not in the list still counts as a change: b is skipped for this
    // frame, but the picture is presented.
    a.body = [&] { frame->RemoveSink("absent"); };
    frame->RenderFrame(0, 0);
    EXPECT_EQ((std::vector<std::string>{"clear", "lock", "a", "present"}), video.log);
    a.body = nullptr;
    video.log.clear();
    frame->RenderFrame(0, 0);
    EXPECT_EQ((std::vector<std::string>{"clear", "lock", "a", "b", "present"}), video.log);
    // No surface: still presented.
    video.failLock = true;
    video.log.clear();
    frame->RenderFrame(0, 0);
    EXPECT_EQ((std::vector<std::string>{"clear", "lock", "present"}), video.log);
    EXPECT_EQ(1, frame->RemoveSink("a"));
    EXPECT_EQ(1, a.refs);
    frame->RemoveSink("b");
}

TEST_F(FrameTask, ASinkThatThrowsAgainInTheRecoveryPassIsCaught) {
    ScriptedSink a("a", &video.log), bad("bad", &video.log), c("c", &video.log);
    frame->AddSink(&a, "a");
    frame->AddSink(&bad, "bad");
    frame->AddSink(&c, "c");
    // Throws in both passes. The first is abandoned at bad and never reaches c; the second goes on
    // past the throw.
    bad.body = [] { throw std::runtime_error("draw"); };
    EXPECT_NO_THROW(frame->RenderFrame(0, 0));
    // The recovery pass draws every sink from the first; the second throw
    // does not stop the rest.
    EXPECT_EQ((std::vector<std::string>{"clear", "lock", "a", "bad", "a", "bad", "c", "present"}), video.log);
    // One reference is the sink's own and one the list's: a sink that threw stays registered.
    EXPECT_EQ(2, bad.refs);
    frame->RemoveSink("a");
    frame->RemoveSink("bad");
    frame->RemoveSink("c");
}

// A sink that splits its turn and answers what it is told.
class SteppingSink final : public ektest::Counted<IVideoTask> {
public:
    SteppingSink(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void Render(ekPixelBuffer*, int, int) override { log->push_back("render " + name); }
    // A sink with its own Step is asked first whether its picture changed, and is drawn through
    // Draw if the frame is drawn. Render has its own log text, so a call to it would show up.
    int Step(int, int) override {
        log->push_back("step " + name);
        return answer;
    }
    void Draw(ekPixelBuffer*, int, int) override { log->push_back("draw " + name); }
    std::string name;
    std::vector<std::string>* log;
    int answer = kStill;
};

// A turn is drawn whole (cleared, every sink drawn, presented) unless every
// sink keeps its picture; then nothing is cleared, drawn or converted.
TEST_F(FrameTask, OnlyATurnInWhichEverySinkKeepsItsPictureGoesUndrawn) {
    SteppingSink a("a", &video.log);
    ScriptedSink b("b", &video.log);
    frame->AddSink(&a, "a");
    using Log = std::vector<std::string>;
    const Log drawn = {"step a", "clear", "lock", "draw a", "present"};
    const Log still = {"step a", "present unchanged"};
    struct Turn {
        const char* what;
        int time;
        int answer;
        std::function<void()> before;
        Log expected;
    };
    // The rows share one frame task, so each builds on those before it and their order matters.
    // The first drawings happen at 0, 48 and 80. At 1047 only 967 ms have passed since the last
    // one and the picture is kept; at 1080 it is a full 1000 and the frame is drawn although the
    // sink is still.
    const Turn turns[] = {
        {"the first turn has no picture yet", 0, IVideoTask::kStill, nullptr, drawn},
        {"nothing changed", 16, IVideoTask::kStill, nullptr, still},
        {"still again", 32, IVideoTask::kStill, nullptr, still},
        {"the sink moved", 48, IVideoTask::kMoved, nullptr, drawn},
        {"still after the change", 64, IVideoTask::kStill, nullptr, still},
        {"a new clear colour", 80, IVideoTask::kStill, [&] { frame->SetClearColor(7); }, drawn},
        {"a second still within the second", 1047, IVideoTask::kStill, nullptr, still},
        {"a second past the last drawing", 1080, IVideoTask::kStill, nullptr, drawn},
        {"a new video", 1096, IVideoTask::kStill, [&] { frame->SetVideo(&video); }, drawn},
        {"a sink that does not step joins",
         1112,
         IVideoTask::kStill,
         [&] { frame->AddSink(&b, "b"); },
         {"step a", "clear", "lock", "draw a", "b", "present"}},
        {"its frames are always drawn",
         1128,
         IVideoTask::kStill,
         nullptr,
         {"step a", "clear", "lock", "draw a", "b", "present"}},
        {"it leaves", 1144, IVideoTask::kStill, [&] { frame->RemoveSink("b"); }, drawn},
        {"still once more", 1160, IVideoTask::kStill, nullptr, still},
        {"the video lost the buffer", 1170, IVideoTask::kStill, [&] { video.frameKept = 0; }, drawn},
        {"the video has it again", 1172, IVideoTask::kStill, [&] { video.frameKept = 1; }, still},
    };
    for (const Turn& t : turns) {
        if (t.before)
            t.before();
        a.answer = t.answer;
        video.log.clear();
        frame->RenderFrame(t.time, 16);
        EXPECT_EQ(t.expected, video.log) << t.what;
    }
    // No surface for a drawn turn: presented, and the next turn is drawn
    // whatever the sink says.
    video.failLock = true;
    // kMoved makes sure that the turn tries to draw and so meets the failing lock.
    a.answer = IVideoTask::kMoved;
    frame->RenderFrame(1176, 16);
    video.failLock = false;
    a.answer = IVideoTask::kStill;
    video.log.clear();
    // The sink is still and the last full drawing, at 1170, is only 22 ms back, so neither
    // explains this drawing: it comes from the turn that found no surface.
    frame->RenderFrame(1192, 16);
    EXPECT_EQ(drawn, video.log);
    frame->RemoveSink("a");
}

// A sink whose key leaves out its colour: the check draws the turns it
// calls still anyway and catches the one whose picture changed.
class ForgetfulSink final : public ektest::Counted<IVideoTask> {
public:
    void Render(ekPixelBuffer* surface, int time, int delta) override {
        Step(time, delta);
        Draw(surface, time, delta);
    }
    int Step(int, int) override { return kStill; }
    void Draw(ekPixelBuffer* surface, int, int) override { surface->rows[1][2] = colour; }
    uint16_t colour = 5;
};

TEST_F(FrameTask, TheCheckDrawsAStillTurnAndCountsOneThatDiffers) {
    ForgetfulSink sink;
    frame->AddSink(&sink, "forgetful");
    frame->RenderFrame(0, 16);
    EXPECT_EQ(0, frame->GetStillMisses());
    // Off: a still turn is not drawn, so the forgotten colour goes unseen.
    sink.colour = 6;
    video.log.clear();
    frame->RenderFrame(16, 16);
    EXPECT_EQ((std::vector<std::string>{"present unchanged"}), video.log);
    // Index 6 is row 1, column 2 of the fake's four-pixel rows, the place Draw writes to; it still
    // has the 5 of the first frame.
    EXPECT_EQ(5, video.pixels[6]);
    frame->SetStillCheck(1);
    struct Turn {
        const char* what;
        uint16_t colour;
        int misses;
    };
    // A miss is counted against the picture last drawn: 5 to 6 is one, 6 to 6 adds none, 6 to 7
    // makes two.
    const Turn turns[] = {
        {"the forgotten change is drawn and counted", 6, 1},
        {"the same picture again", 6, 1},
        {"a second forgotten change", 7, 2},
    };
    int time = 32;
    for (const Turn& t : turns) {
        sink.colour = t.colour;
        video.log.clear();
        // The times 48, 64 and 80 lie well within a second of the first frame, so it is the check
        // and not the one-second rule that draws them.
        frame->RenderFrame(time += 16, 16);
        // The extra lock comes before the clear, while the previous picture is still there to
        // compare with.
        EXPECT_EQ((std::vector<std::string>{"lock", "clear", "lock", "present"}), video.log) << t.what;
        EXPECT_EQ(t.colour, video.pixels[6]) << t.what;
        EXPECT_EQ(t.misses, frame->GetStillMisses()) << t.what;
    }
    frame->RemoveSink("forgetful");
}

}  // namespace
