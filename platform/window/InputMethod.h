// The input method of the program's one window: whether text entry is on,
// the composition being typed, the candidate list, the input method's name
// and mode, and the messages it posts back to the window. Texts are GBK.
//
// This base class is the keyboard without an input method: it holds the
// composition that the message translator feeds, and answers empty, null
// or 0 for everything an input method would have to supply. The SDL back
// end turns text entry on and off and places the candidate window; a test
// fake answers the rest.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WinMessage.h"
#include "platform/window/Window.h"

namespace platform {

// An input context: a token the window's text entry is switched with.
using InputContext = void*;

class InputMethod {
public:
    virtual ~InputMethod() = default;

    // Whether the keyboard layout in use is an input method.
    virtual bool IsIme() { return false; }
    // The window's input context (never null).
    virtual InputContext GetContext(Window* window);
    // Gives the window a context (text entry on) or none (off); returns the
    // previous one.
    virtual InputContext Associate(Window* window, InputContext context);
    virtual void SetOpenStatus(bool open) { m_bOpen = open; }
    bool GetOpenStatus() const { return m_bOpen; }
    // Asks the input method to open candidate list index.
    virtual void OpenCandidateList(int /*index*/) {}
    virtual std::string GetDescription() { return {}; }
    virtual std::string GetName() { return {}; }
    // kImeMode... bits.
    virtual uint32_t GetConversionMode() { return 0; }
    // The candidate list as the input method lays it out: six uint32 words
    // {size, style, count, selection, page start, page size}, count offsets
    // from the start of the block, then the NUL-terminated strings.
    // Empty when there is none.
    virtual std::vector<uint8_t> GetCandidateList(int /*index*/) { return {}; }
    // Where the input method's own candidate window goes, in client pixels.
    virtual void SetCandidateRect(const Rect& rect) { m_candidateRect = rect; }

    // The composition, as the translator (or a test) reports it.
    void SetComposition(const std::string& text, int cursor) {
        m_composition = text;
        m_nCursor = cursor;
    }
    void SetReading(const std::string& text) { m_reading = text; }
    void SetResult(const std::string& text) { m_result = text; }
    const std::string& GetComposition() const { return m_composition; }
    const std::string& GetReading() const { return m_reading; }
    const std::string& GetResult() const { return m_result; }
    int GetCursor() const { return m_nCursor; }
    InputContext GetAssociated() const { return m_pAssociated; }
    const Rect& GetCandidateRect() const { return m_candidateRect; }

    // Messages for the window, sent after the message being handled.
    void Post(const WinMessage& message) { m_posted.push_back(message); }
    bool TakePosted(WinMessage* message);
    size_t PostedCount() const { return m_posted.size(); }

private:
    std::string m_composition;
    std::string m_reading;
    std::string m_result;
    int m_nCursor = 0;
    bool m_bOpen = false;
    InputContext m_pAssociated = nullptr;
    Rect m_candidateRect;
    std::deque<WinMessage> m_posted;
};

// The process's input method: a plain keyboard until one is installed.
InputMethod& CurrentInputMethod();
// Installs an input method (not owned; null: the plain keyboard again) and
// returns the previous one.
InputMethod* SetInputMethod(InputMethod* inputMethod);

// SDL's text input: association starts and stops it; the candidate window
// follows SetCandidateRect. It cannot tell an input method's name, mode or
// candidates, so those keep the plain answers.
std::unique_ptr<InputMethod> CreateSdlInputMethod();

}  // namespace platform
