// A control with N states, each drawn with one of two images; a click
// steps to the next state (wrapping to 0) and reports 1, a double click
// reports 2. Two states make an ordinary check box.
#pragma once
#include <vector>

#include "ui/core/wsControl.h"

class wsCheckBox : public wsControl {
public:
    enum { kNotifyClick = 1, kNotifyDoubleClick = 2 };

    struct State {
        int imageA = -1;  // the look of the state
        int imageB = -1;  // its hover look
        int word = 0;
    };

    ~wsCheckBox() override;

    int CanFocus() override { return 1; }
    // A hovered box shows B, and a state other than the first adds A's
    // light on top.
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    int CreateStates(int count);
    void FreeStates();
    // Non-null paths replace the state's images; the id loaded last, 0
    // when no path was given or the index is outside the states.
    int SetStateImages(int index, const char* pathA, const char* pathB);
    void SetState(int index);
    int GetState() const { return m_nState; }
    int GetStateCount() const { return int(m_states.size()); }

    int m_nState = 0;
    std::vector<State> m_states;
    int m_bPressed = 0;

private:
    bool Valid(int index) const { return index >= 0 && index < int(m_states.size()); }
};
